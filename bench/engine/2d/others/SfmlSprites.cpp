// The sprite benchmark's work in SFML, the way an SFML program draws many
// sprites: one sf::Sprite each, moved, turned and given the next frame of the
// sheet every frame through its setters, and drawn one by one into a window
// (SFML batches nothing itself). The motion is the engine benchmark's
// (bench::Bouncer); vertical sync is off.
//
//   sfml_sprites SHEET.png COUNT PIXELS FRAMES x,y,w,h...
//
// draws FRAMES frames after a few to warm up, then prints "fps N" on
// standard output. PIXELS scales each sprite's larger side (0: no area).

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/engine/2d/RawSprites.h"

namespace {

constexpr int kWidth = 1068;
constexpr int kHeight = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s SHEET.png COUNT PIXELS FRAMES x,y,w,h...\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const float pixels = float(std::atof(argv[3]));
    const int frames = std::atoi(argv[4]);
    std::vector<sf::IntRect> rects;
    for (int i = 5; i < argc; ++i) {
        sf::IntRect r;
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &r.left, &r.top, &r.width, &r.height) != 4) {
            std::fprintf(stderr, "sfml_sprites: bad rectangle %s\n", argv[i]);
            return 2;
        }
        rects.push_back(r);
    }
    sf::Texture texture;
    if (!texture.loadFromFile(argv[1])) return 1;

    sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "sprites", sf::Style::Titlebar);
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
    // The engine's y axis points up, SFML's down: the same view either way,
    // since every sprite bounces inside the window.
    const int frameCount = int(rects.size());
    std::vector<bench::Bouncer> bouncers;
    std::vector<sf::Sprite> sprites;
    bouncers.reserve(size_t(count));
    sprites.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const bench::Bouncer b = bench::Bouncer::start(i, kWidth, kHeight, frameCount);
        const sf::IntRect& rect = rects[size_t(b.frame)];
        sf::Sprite sprite(texture, rect);
        sprite.setOrigin(float(rect.width) / 2, float(rect.height) / 2);
        const float scale = pixels / float(std::max(rect.width, rect.height));
        sprite.setScale(scale, scale);
        sprite.setPosition(b.x, b.y);
        sprites.push_back(sprite);
        bouncers.push_back(b);
    }

    auto frame = [&] {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        for (size_t i = 0; i < sprites.size(); ++i) {
            bench::Bouncer& b = bouncers[i];
            b.step(kFrameTime, kWidth, kHeight, frameCount);
            sf::Sprite& sprite = sprites[i];
            sprite.setPosition(b.x, b.y);
            sprite.setRotation(b.degrees);
            sprite.setTextureRect(rects[size_t(b.frame)]);
        }
        window.clear(sf::Color::Black);
        for (const sf::Sprite& sprite : sprites) window.draw(sprite);
        window.display();
    };
    for (int i = 0; i < 3; ++i) frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    // display() swaps, so each frame is drawn before the next starts.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fps %.2f\n", double(frames) / seconds);
    return 0;
}
