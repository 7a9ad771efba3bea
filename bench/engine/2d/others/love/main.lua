-- The sprite benchmark's work in LÖVE: each sprite moved, turned and given
-- the next frame of the sheet every frame. MODE "draw" draws each with
-- love.graphics.draw, which LÖVE batches itself (the way a LÖVE game draws
-- its sprites); "batch" sets each in a stream SpriteBatch drawn at once
-- (LÖVE's fastest way). The motion is the engine benchmark's.
--
--   love DIR SHEET.png COUNT PIXELS FRAMES MODE x,y,w,h...
--
-- draws FRAMES frames after a few to warm up, prints "fps N" and quits.

local W, H = 1068, 600
local DT = 1 / 60

local sprites, quads, image, sizes = {}, {}, nil, {}
local count, pixels, frames = 0, 0, 0
local batch = nil
local drawn, started = 0, nil
local WARM = 3

function love.load(args)
    local sheet = args[1]
    count, pixels, frames = tonumber(args[2]), tonumber(args[3]), tonumber(args[4])
    local mode = args[5]
    local file = assert(io.open(sheet, "rb"))
    local bytes = file:read("*a")
    file:close()
    image = love.graphics.newImage(love.filesystem.newFileData(bytes, "sheet.png"))
    local sw, sh = image:getDimensions()
    for i = 6, #args do
        local x, y, w, h = args[i]:match("(%d+),(%d+),(%d+),(%d+)")
        x, y, w, h = tonumber(x), tonumber(y), tonumber(w), tonumber(h)
        quads[#quads + 1] = love.graphics.newQuad(x, y, w, h, sw, sh)
        sizes[#sizes + 1] = {w, h}
    end
    local n = #quads
    for i = 0, count - 1 do
        local s = {}
        s.x = (i * 37) % W
        s.y = (i * 53) % H
        s.vx = (i % 2 == 0 and 1 or -1) * (40 + (i % 11) * 6)
        s.vy = (i % 3 == 0 and 1 or -1) * (30 + (i % 13) * 5)
        s.dps = 360 / (1 + (i % 5) * 0.5)
        s.deg = 0
        s.frame = i % n
        local size = sizes[s.frame + 1]
        s.scale = pixels / math.max(size[1], size[2])
        sprites[i + 1] = s
    end
    if mode == "batch" then
        batch = love.graphics.newSpriteBatch(image, count, "stream")
        for i = 1, count do
            local s = sprites[i]
            local size = sizes[s.frame + 1]
            s.id = batch:add(quads[s.frame + 1], s.x, s.y, 0, s.scale, s.scale,
                             size[1] / 2, size[2] / 2)
        end
    end
end

function love.update()
    local n = #quads
    for i = 1, count do
        local s = sprites[i]
        s.x = s.x + s.vx * DT
        s.y = s.y + s.vy * DT
        if s.x < 0 or s.x > W then
            s.vx = -s.vx
            s.x = s.x < 0 and -s.x or 2 * W - s.x
        end
        if s.y < 0 or s.y > H then
            s.vy = -s.vy
            s.y = s.y < 0 and -s.y or 2 * H - s.y
        end
        s.deg = s.deg + s.dps * DT
        if s.deg >= 360 then s.deg = s.deg - 360 end
        s.frame = s.frame + 1
        if s.frame == n then s.frame = 0 end
    end
end

function love.draw()
    local draw, rad = love.graphics.draw, math.rad
    if batch then
        for i = 1, count do
            local s = sprites[i]
            local size = sizes[s.frame + 1]
            batch:set(s.id, quads[s.frame + 1], s.x, s.y, rad(s.deg), s.scale, s.scale,
                      size[1] / 2, size[2] / 2)
        end
        draw(batch)
    else
        for i = 1, count do
            local s = sprites[i]
            local size = sizes[s.frame + 1]
            draw(image, quads[s.frame + 1], s.x, s.y, rad(s.deg), s.scale, s.scale,
                 size[1] / 2, size[2] / 2)
        end
    end
    drawn = drawn + 1
    if drawn == WARM then
        started = love.timer.getTime()
    elseif drawn == WARM + frames then
        -- The frame just drawn is presented after this; count it at the next
        -- frame's start instead would add one present, so the clock stops
        -- here for every frame alike.
        print(string.format("fps %.2f", frames / (love.timer.getTime() - started)))
        io.stdout:flush()
        love.event.quit()
    end
end
