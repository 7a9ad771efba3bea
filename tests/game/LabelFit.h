#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"

namespace test {

// The drawn letters of a label that fall outside `box`, a rectangle in the
// space of `frame` (the label itself or the node it stands on), as text for
// a failure message; empty when every letter lies inside, half a point
// allowed.
inline std::string lettersOutside(engine::Label* label, engine::Node* frame, const engine::Rect& box) {
    std::string outside;
    const int32_t letters = label->countLetters();
    for (int32_t i = 0; i < letters; ++i) {
        engine::LabelLetter* letter = label->getLetterSprite(i);
        if (letter == nullptr || !letter->isVisible()) continue;
        const engine::Size size = letter->getContentSize();
        if (size.width <= 0 || size.height <= 0) continue;
        for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0),
                                           engine::Vec2(0, size.height), engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 at = frame->convertToNodeSpace(letter->convertToWorldSpace(corner));
            if (at.x < box.getMinX() - 0.5f || at.x > box.getMaxX() + 0.5f || at.y < box.getMinY() - 0.5f ||
                at.y > box.getMaxY() + 0.5f) {
                outside += " letter " + std::to_string(i) + " at (" + std::to_string(int(at.x)) + ", " +
                           std::to_string(int(at.y)) + ")";
                break;
            }
        }
    }
    return outside;
}

// Runs `each` once for every text table of the bundle (a table two
// languages share, once), with that language saved and its texts loaded;
// the language and the search paths from before come back at the end.
inline void forEachLanguage(const std::function<void(const std::string& table)>& each) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const auto searchPaths = files->getSearchPaths();
    const std::string folder = fnd::sourceTreePath() + "/bundle/localization";
    files->addSearchPath(folder);
    GameSave* save = GameSave::getInstance();
    const int language = save->getLanguage();
    for (int table = 0; table < 16; ++table) {
        const std::string file = GVUtils::getLocalizationFileName(table);
        if (table != 0 && file == GVUtils::getLocalizationFileName(0)) continue;
        if (!std::filesystem::exists(folder + "/" + file)) continue;
        save->setLanguage(table);
        GVUtils::resetLocalization();
        each(file);
    }
    save->setLanguage(language);
    GVUtils::resetLocalization();
    files->setSearchPaths(searchPaths);
}

}  // namespace test
