/*
 * Turns font names, files and characters into Font objects: fontconfig chooses a file and FreeType
 * reads it. Lookups end in makeFont, which asks loadFace for the shared face and pairs it with a
 * size; a failed load gives a null font. Faces are cached by path and index through weak pointers,
 * so the Fonts that use a face are what keeps it loaded. One mutex guards the caches and the
 * FreeType calls, and it is recursive because a holder such as fontWithName goes on to call
 * loadFace and registerFontFile, which lock it again.
 */
#include "system/coretext/Font.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "system/coretext/FaceData.h"
#include "system/foundation/Bundle.h"

namespace ct {

namespace detail {

std::recursive_mutex& freetypeMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

FT_Library freetypeLibrary() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        // A failed start is kept as null: it is not retried, and loadFace returns null for faces
        // not already cached.
        if (FT_Init_FreeType(&created) != 0) created = nullptr;
        return created;
    }();
    return library;
}

FaceData::~FaceData() {
    // The destructor body runs before the members are destroyed, so `bytes` still exists while
    // FreeType closes the face that reads from it.
    std::lock_guard lock(freetypeMutex());
    if (face) FT_Done_Face(face);
}

void FaceData::setSize(double size) const {
    // FreeType takes the size in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 becomes
    // 800. A width of 0 means the same as the height. The size stays on the face, which Fonts of
    // other sizes share, so it must be set again before glyphs are loaded for a given Font.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0)), 72, 72);
}

std::shared_ptr<FaceData> loadFace(const std::string& path, long index) {
    std::lock_guard lock(freetypeMutex());
    static std::map<std::pair<std::string, long>, std::weak_ptr<FaceData>> cache;
    const auto key = std::make_pair(path, index);
    // An expired entry locks to null; the file is then read again and the entry replaced on
    // success.
    if (auto cached = cache[key].lock()) return cached;

    FT_Library library = freetypeLibrary();
    if (library == nullptr) return nullptr;
    // The file is read in one call of its known size; only a regular file has
    // a size to trust (a directory or a device may report anything).
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(size);
    if (!file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
        return nullptr;
    }
    auto data = std::make_shared<FaceData>();
    // FreeType does not copy the buffer, so it has to outlive the face. On the early returns
    // below, `data` is destroyed before `bytes` because locals go in reverse order; on success the
    // pointer moves into `data` and the buffer stays where it is.
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), index,
                           &data->face) != 0) {
        data->face = nullptr;
        return nullptr;
    }
    // Faces with bitmaps alone are refused, since metrics and drawing work from outlines and units
    // per em. Returning destroys `data`, which closes the face.
    if (!FT_IS_SCALABLE(data->face)) return nullptr;
    FT_Select_Charmap(data->face, FT_ENCODING_UNICODE);
    data->path = path;
    data->index = index;
    data->bytes = std::move(bytes);
    cache[key] = data;
    return data;
}

}  // namespace detail

namespace {

using detail::freetypeMutex;

FcConfig* fontConfig() {
    // Registering, listing and matching all use this one configuration, which is how a file added
    // by registerFontFile becomes visible to later name lookups.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

bool hasFontExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

// The fonts an application ships are known by name, as the fonts an iOS
// application lists in its information dictionary are: those at the root of
// the main bundle and in its "fonts" folder.
void registerBundleFonts() {
    // A plain flag is enough because fontWithName calls this with the mutex held.
    static bool done = false;
    if (done) return;
    done = true;
    const std::string root = fnd::Bundle::mainBundle().resourcePath();
    for (const std::string& directory : {root, root + "/fonts"}) {
        std::error_code error;
        // With an error code, a folder that does not exist gives an empty range instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
            if (entry.is_regular_file(error) && hasFontExtension(entry.path())) {
                registerFontFile(entry.path().string());
            }
        }
    }
}

struct FontFile {
    std::string path;
    long index = 0;
};

// The first listed font whose `property` is exactly `name`; for families, the
// upright, normal-weight member when there is one.
bool findByProperty(const char* property, const std::string& name, FontFile& found) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = FcFontList(fontConfig(), pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) return false;

    // Starts below 0 so that a match with none of the preferred traits, which scores 0, is still
    // accepted.
    int bestScore = -1;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        FcPatternGetInteger(set->fonts[i], FC_WIDTH, 0, &width);
        // Upright outweighs the other two traits together: an upright condensed bold scores 4, an
        // italic of normal width and weight 3.
        int score = 0;
        if (slant == FC_SLANT_ROMAN) score += 4;
        if (width == FC_WIDTH_NORMAL) score += 2;
        if (weight == FC_WEIGHT_REGULAR || weight == FC_WEIGHT_BOOK) score += 1;
        // Ties go to the file name that sorts first, so that the choice does
        // not depend on the order of fontconfig's cache.
        const std::string path = reinterpret_cast<const char*>(file);
        if (score > bestScore || (score == bestScore && path < found.path)) {
            bestScore = score;
            found = FontFile{path, index};
        }
    }
    // The file names belong to the set; `found` already holds its own copy.
    FcFontSetDestroy(set);
    return bestScore >= 0;
}

std::shared_ptr<Font> makeFont(const FontFile& file, double size) {
    auto face = detail::loadFace(file.path, file.index);
    return face ? std::make_shared<Font>(std::move(face), size) : nullptr;
}

}  // namespace

bool registerFontFile(const std::string& path) {
    std::lock_guard lock(freetypeMutex());
    return FcConfigAppFontAddFile(fontConfig(), reinterpret_cast<const FcChar8*>(path.c_str())) ==
           FcTrue;
}

std::shared_ptr<Font> Font::fontWithName(const std::string& name, double size) {
    if (name.empty()) return nullptr;
    std::lock_guard lock(freetypeMutex());
    registerBundleFonts();
    FontFile file;
    // Tried in this order, so a PostScript name wins over a family of the same name; the first
    // property with a match decides the file.
    for (const char* property : {FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY}) {
        if (findByProperty(property, name, file)) return makeFont(file, size);
    }
    return nullptr;
}

std::shared_ptr<Font> Font::systemFontOfSize(double size) {
    std::lock_guard lock(freetypeMutex());
    // Chosen at the first call and kept, so fonts registered later do not change it. An empty path
    // records that nothing was found.
    static const FontFile systemFile = [] {
        FontFile file;
        if (findByProperty(FC_FAMILY, "DejaVu Sans", file)) return file;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        // FcFontMatch expects a pattern that has been through both substitutions.
        FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
        FcPatternDestroy(pattern);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                file = FontFile{reinterpret_cast<const char*>(path), index};
            }
            FcPatternDestroy(match);
        }
        return file;
    }();
    if (systemFile.path.empty()) return nullptr;
    return makeFont(systemFile, size);
}

std::shared_ptr<Font> Font::fontWithFile(const std::string& path, double size) {
    return makeFont(FontFile{path, 0}, size);
}

Font::Font(std::shared_ptr<detail::FaceData> face, double size)
    : face_(std::move(face)), size_(size) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::fontWithSize(double size) const {
    return std::make_shared<Font>(face_, size);
}

std::shared_ptr<const Font> Font::fontForCharacter(char32_t codePoint) const {
    std::lock_guard lock(freetypeMutex());
    // Control characters get no fallback and stay out of the map.
    if (hasGlyph(codePoint) || codePoint < 0x20) return nullptr;

    // Fallback faces by character, found once.
    static std::map<char32_t, FontFile> fallbacks;
    auto found = fallbacks.find(codePoint);
    if (found == fallbacks.end()) {
        // The pattern names just the character, not this font or its size, so one entry serves
        // every Font; the size is applied by makeFont below. An empty path is stored too, so a
        // failed search is not repeated.
        FontFile file;
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* charset = FcCharSetCreate();
        FcCharSetAddChar(charset, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
        if (match != nullptr) {
            FcCharSet* matched = nullptr;
            FcChar8* path = nullptr;
            int index = 0;
            // FcFontMatch returns the nearest font even when it lacks the character, so the
            // character set has to be checked.
            if (FcPatternGetCharSet(match, FC_CHARSET, 0, &matched) == FcResultMatch &&
                FcCharSetHasChar(matched, codePoint) &&
                FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                file = FontFile{reinterpret_cast<const char*>(path), index};
            }
            FcPatternDestroy(match);
        }
        FcCharSetDestroy(charset);
        FcPatternDestroy(pattern);
        found = fallbacks.emplace(codePoint, file).first;
    }
    if (found->second.path.empty()) return nullptr;
    return makeFont(found->second, size_);
}

double Font::ascender() const {
    const FT_Face face = face_->face;
    // Font units scale by size over units per em: 1536 in an em of 2048 gives 12 at size 16. These
    // design values do not follow setSize.
    return static_cast<double>(face->ascender) * size_ / face->units_per_EM;
}

double Font::descender() const {
    const FT_Face face = face_->face;
    // FreeType's descender is normally negative, below the baseline, hence the change of sign.
    return -static_cast<double>(face->descender) * size_ / face->units_per_EM;
}

double Font::leading() const {
    const FT_Face face = face_->face;
    // The descender is added because it is negative: height 1200, ascender 900 and descender -200
    // leave a gap of 100, which is 2 at size 20 in an em of 1000. A negative gap counts as 0, so
    // lines are not pulled together.
    const double gap = static_cast<double>(face->height - face->ascender + face->descender);
    return gap > 0 ? gap * size_ / face->units_per_EM : 0.0;
}

bool Font::hasGlyph(char32_t codePoint) const {
    std::lock_guard lock(freetypeMutex());
    return FT_Get_Char_Index(face_->face, codePoint) != 0;
}

std::string Font::postScriptName() const {
    std::lock_guard lock(freetypeMutex());
    // FreeType returns null for a face that has no such name.
    const char* name = FT_Get_Postscript_Name(face_->face);
    return name ? name : "";
}

const std::string& Font::filePath() const {
    return face_->path;
}

}  // namespace ct
