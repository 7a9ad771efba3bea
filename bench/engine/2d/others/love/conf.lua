-- The sprite benchmark's window: the game's size, no vertical sync.
function love.conf(t)
    t.window.width = 1068
    t.window.height = 600
    t.window.vsync = 0
    t.window.title = "sprites"
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
