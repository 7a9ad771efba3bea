#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace test {

// True for a log line by which a loader says that something the game asked
// for is not in the bundle: a picture or sprite frame, a sheet, an
// animation file, a skeleton, a font, an asset group or a text key. The
// patterns follow the loaders' own wording.
inline bool isMissingAssetLine(const std::string& line) {
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> out;
        for (const char* pattern : {
                 R"(no sprite frame)",                               // sprites, ranges, towers, effects
                 R"(sprite frame "[^"]*"( of animation "[^"]*")? is missing)",  // animation files
                 R"((sheet|image|file|shader) "[^"]*" not found)",   // sheets, cursors, animation files
                 R"(animation file "[^"]*" is not loaded)",          // game objects' bodies
                 R"(no skeleton)",                                   // skeletons
                 R"(no (picture|frame|name image|stat icon|icon frame|box frame|arrow frame|card frame|map image|panel image|button frame|help picture|key cap|slider box|container image)\b)",  // the map's screens
                 R"(cannot load the font)",                          // fonts of the map's screens
                 R"(localisation file "[^"]*" missing or empty)",    // texts of a language
                 R"(no ([a-z-]+ )*image ")",                         // menus' pictures, look-up, drag line
                 R"((card|options) (image|sheet) is missing)",       // pop-ups drawn empty
                 R"(could not be loaded; no frames added)",          // a sheet's texture
                 R"(font "[^"]*" missing)",                          // labels falling back
                 R"(cannot open font file)",                         // TrueType fonts
                 R"(no font atlas)",                                 // labels
                 R"(has no font)",                                   // tooltips
                 R"(the system font drew nothing)",                  // no letters for a text
                 R"(missing glyph)",                                 // a letter drawn as a box
                 R"(GVAssets: no group)",                            // asset groups
                 R"(no text for the key)",                           // text keys shown raw
                 R"(no animation (named )?")",                       // frame and skeleton animations
             }) {
            out.emplace_back(pattern);
        }
        return out;
    }();
    for (const std::regex& pattern : patterns) {
        if (std::regex_search(line, pattern)) return true;
    }
    return false;
}

// Keeps every line the process writes to its standard output (where the
// engine logs) while it lives, from the first line of a launch on: the
// output goes to a file meanwhile and is written out again at the end, so
// nothing is lost from the test's log. One at a time.
class LogLines {
public:
    LogLines() {
        std::fflush(stdout);
        char path[] = "/tmp/velmora-log-XXXXXX";
        file_ = ::mkstemp(path);
        if (file_ < 0) return;
        ::unlink(path);
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(file_, STDOUT_FILENO);
    }
    ~LogLines() {
        if (file_ < 0) return;
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        // The captured output, back where it was going.
        ::lseek(file_, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;) {
            std::fwrite(buffer, 1, size_t(n), stdout);
        }
        std::fflush(stdout);
        ::close(file_);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The whole lines written since the last call, which it forgets.
    std::vector<std::string> take() {
        std::vector<std::string> lines;
        if (file_ < 0) return lines;
        std::fflush(stdout);
        char buffer[4096];
        for (ssize_t n; (n = ::pread(file_, buffer, sizeof buffer, read_)) > 0;) {
            pending_.append(buffer, size_t(n));
            read_ += n;
        }
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            lines.push_back(pending_.substr(0, end + 1));
            pending_.erase(0, end + 1);
        }
        return lines;
    }
    // The missing-asset lines among them, one a line, for a failure message.
    std::string takeMissingAssets() {
        std::string out;
        for (const std::string& line : take()) {
            if (isMissingAssetLine(line)) out += line;
        }
        return out;
    }

private:
    int file_ = -1;
    int saved_ = -1;
    off_t read_ = 0;
    std::string pending_;
};

}  // namespace test
