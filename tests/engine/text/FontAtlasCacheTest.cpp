/*
 * Checks how font atlases are shared, found by key, released and purged. Atlases are requested
 * through the cache and then looked up in its map under a literal key, so the exact key text is
 * part of what is tested. Reference counts show who holds an atlas: the cache has one reference,
 * and a test adds its own with retain() when the atlas must outlive its entry. The purge test also
 * listens for the events sent for atlases that are still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontCharMap.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/TrueTypeConfig.h"
#include "tests/engine/text/FakeFontTextures.h"

namespace {

using engine::FontAtlas;
using engine::FontAtlasCache;
using engine::FontFreeType;
using engine::TrueTypeConfig;
using test::FakeFontTextures;

class FontAtlasCacheTest : public test::FontTest {
protected:
    static TrueTypeConfig config(float size, int outline = 0, bool distanceField = false) {
        TrueTypeConfig c(test::kDejaVuSans, size);
        c.outlineSize = outline;
        c.distanceField = distanceField;
        return c;
    }
    // Compares the pointer as well as the key, so an entry of the right name holding another atlas
    // does not pass.
    static bool cachedUnder(const std::string& key, FontAtlas* atlas) {
        const auto& atlases = FontAtlasCache::getAtlases();
        const auto found = atlases.find(key);
        return found != atlases.end() && found->second == atlas;
    }
};

TEST_F(FontAtlasCacheTest, SameTrueTypeSettingsShareOneAtlas) {
    FontAtlas* first = FontAtlasCache::getTTFAtlas(config(20));
    FontAtlas* second = FontAtlasCache::getTTFAtlas(config(20));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two requests leave the count at one: finding an atlas in the cache does not add a reference
    // for the caller, who has to retain it to keep it.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // The key is the size with two decimals, the outline and the font path; a distance field puts
    // "df " in front.
    EXPECT_TRUE(cachedUnder(std::string("20.00 0 ") + test::kDejaVuSans, first));

    EXPECT_NE(FontAtlasCache::getTTFAtlas(config(21)), first);
    EXPECT_NE(FontAtlasCache::getTTFAtlas(config(20, 1)), first);
    FontAtlas* field = FontAtlasCache::getTTFAtlas(config(20, 0, true));
    EXPECT_NE(field, first);
    EXPECT_TRUE(cachedUnder(std::string("df 20.00 0 ") + test::kDejaVuSans, field));
    EXPECT_TRUE(static_cast<FontFreeType*>(field->getFont())->isDistanceFieldEnabled());

    // With an outline the distance field is dropped, from the key and the font.
    FontAtlas* outlined = FontAtlasCache::getTTFAtlas(config(20, 2, true));
    ASSERT_NE(outlined, nullptr);
    EXPECT_TRUE(cachedUnder(std::string("20.00 2 ") + test::kDejaVuSans, outlined));
    EXPECT_FALSE(static_cast<FontFreeType*>(outlined->getFont())->isDistanceFieldEnabled());

    EXPECT_EQ(FontAtlasCache::getTTFAtlas(TrueTypeConfig("missing.ttf", 20)), nullptr);
    // The five are size 20, size 21, size 20 with outline 1, the distance field, and size 20 with
    // outline 2. The font that could not be loaded left no entry.
    EXPECT_EQ(FontAtlasCache::getAtlases().size(), 5u);
}

TEST_F(FontAtlasCacheTest, ReleaseRemovesTheEntryWithTheLastReference) {
    FontAtlas* atlas = FontAtlasCache::getTTFAtlas(config(20));
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(FontAtlasCache::releaseAtlas(nullptr));

    // The count goes to 2 here, to 1 with the first release, where the entry stays, and to 0 with
    // the second, where the entry goes. The pointer must not be used after that.
    atlas->retain();  // a label holds it too
    EXPECT_TRUE(FontAtlasCache::releaseAtlas(atlas));
    EXPECT_EQ(atlas->getReferenceCount(), 1u);
    EXPECT_EQ(FontAtlasCache::getTTFAtlas(config(20)), atlas);

    EXPECT_TRUE(FontAtlasCache::releaseAtlas(atlas));
    EXPECT_TRUE(FontAtlasCache::getAtlases().empty());

    FontFreeType* loose =
        FontFreeType::create(test::kDejaVuSans, 9, engine::GlyphSet::DYNAMIC, nullptr);
    FontAtlas* notCached = loose->createAtlas();
    // False means the cache did not know the atlas and left its count alone, so the test still has
    // to release it.
    EXPECT_FALSE(FontAtlasCache::releaseAtlas(notCached));
    notCached->release();
}

TEST_F(FontAtlasCacheTest, PurgeResetsAtlasesStillHeldAndTellsListeners) {
    std::vector<std::pair<std::string, void*>> events;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The dispatcher outlives this test, so its state is saved here and put back at the end.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    std::vector<engine::EventListenerCustom*> listeners;
    for (const char* name : {FontAtlas::CMD_PURGE_FONTATLAS, FontAtlas::CMD_RESET_FONTATLAS}) {
        listeners.push_back(
            dispatcher->addCustomEventListener(name, [&events](engine::EventCustom* event) {
                events.emplace_back(event->getEventName(), event->getUserData());
            }));
    }

    FontAtlas* held = FontAtlasCache::getTTFAtlas(config(20));
    FontAtlas* dropped = FontAtlasCache::getTTFAtlas(config(30));
    ASSERT_NE(held, nullptr);
    ASSERT_NE(dropped, nullptr);
    // Makes the difference between the two atlases: this one has a reference besides the cache's
    // and survives the purge, the other does not.
    held->retain();
    ASSERT_TRUE(held->prepareLetters(U"held"));
    test::FakeTexture* oldPage = FakeFontTextures::fake(held->getTexture(0));

    FontAtlasCache::purge();
    EXPECT_TRUE(FontAtlasCache::getAtlases().empty());
    // Both events come from the held atlas, purge before reset; the dropped one sends none. The
    // names below are spelled out, so changing the constants would fail here.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "__engine_PURGE_FONTATLAS");
    EXPECT_EQ(events[1].first, "__engine_RESET_FONTATLAS");
    EXPECT_EQ(events[0].second, held);
    EXPECT_EQ(events[1].second, held);

    // The held atlas survives with no letters and a fresh page 0.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_TRUE(held->getLetters().empty());
    EXPECT_EQ(held->getPageCount(), 1);
    // Comparing addresses is meaningful because the fake keeps the old page in memory, so a new
    // page cannot get the same address.
    EXPECT_NE(FakeFontTextures::fake(held->getTexture(0)), oldPage);
    EXPECT_EQ(oldPage->references, 0);
    EXPECT_TRUE(held->prepareLetters(U"again"));
    // Gives back the test's own reference, the last one now that the cache has let go.
    held->release();
    // The listeners refer to the local event list and have to be gone before it is.
    for (engine::EventListenerCustom* listener : listeners)
        dispatcher->removeEventListener(listener);
    dispatcher->setEnabled(wasEnabled);
}

TEST_F(FontAtlasCacheTest, CharMapAndBitmapKeys) {
    test::FakeTexture* image = textures.addKnownImage("chars.png", 256, 64);
    FontAtlas* byFile = FontAtlasCache::getCharMapAtlas("chars.png", 16, 16, 32);
    ASSERT_NE(byFile, nullptr);
    EXPECT_TRUE(cachedUnder("16 16 32 chars.png", byFile));
    EXPECT_EQ(FontAtlasCache::getCharMapAtlas("chars.png", 16, 16, 32), byFile);
    // A different third number alone is enough for a separate atlas.
    EXPECT_NE(FontAtlasCache::getCharMapAtlas("chars.png", 16, 16, 33), byFile);

    FontAtlas* byTexture =
        FontAtlasCache::getCharMapAtlas(FakeFontTextures::handle(image), 16, 16, 32);
    ASSERT_NE(byTexture, nullptr);
    char key[64];
    // The key contains the address of the backend texture. The fake returns the handle itself for
    // that, so the image pointer printed with the same format gives the expected text.
    std::snprintf(key, sizeof key, "name:%p_16_16_32", static_cast<const void*>(image));
    EXPECT_TRUE(cachedUnder(key, byTexture));

    // Nothing is cached for what cannot be made, and a later call tries again.
    EXPECT_EQ(FontAtlasCache::getCharMapAtlas("later.png", 8, 8, 0), nullptr);
    EXPECT_EQ(FontAtlasCache::getBitmapFontAtlas("missing.fnt"), nullptr);
    EXPECT_EQ(FontAtlasCache::getBitmapFontAtlasInFrame("missing.fnt", "frame"), nullptr);
    // The earlier request for this path failed; had that failure been remembered, the next call
    // would still return null.
    textures.addKnownImage("later.png", 8, 8);
    EXPECT_NE(FontAtlasCache::getCharMapAtlas("later.png", 8, 8, 0), nullptr);
}

}  // namespace
