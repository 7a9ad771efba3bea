#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class Action;
class EventCustom;
class EventListenerCustom;
class Animation;
class Layer;
class Node;
class Ref;
class Rect;
class DrawNode;
class Scene;
class Size;
class Sprite;
struct Color3B;
struct Color4B;
struct Color4F;
class Label;
class ActionInterval;
class FiniteTimeAction;
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

class GVButton;
class VLListViewOneTouch;

class GVGameObject;
class MapScene;

namespace engine::backend {
class Program;
class ProgramState;
}

// Where a unit stands on the paths of a stage. -1 in any index marks a
// missing location.
struct GVPathLocation {
    int32_t path = -1;
    int32_t subpath = -1;
    int32_t node = -1;
};

// Static helpers that every game subsystem calls. No instances; the only
// state is the game's random generator, which tests and stage replays seed,
// and the language tables of the localisation.
// Main thread only. Declarations are grouped by topic; each group has its own
// source file.
class GVUtils {
public:
    // ---- Scene access ----

    // The running scene as the campaign map scene; null while another scene
    // runs. Defined with the map scene, in the screens library: only the
    // screens and the folders above them call it.
    static MapScene* getMapScene();
    // A layer of the stage in play by name: "gameplay", "background",
    // "decals", "entities" (also ""), "bullets", "top" and "pop" (the same
    // layer) and "gui". Null for any other name or outside a stage.
    // Defined with the stage interface, in the core library: only the core
    // and the folders above it call it.
    static engine::Node* getLayerByName(const std::string& name);

    GVUtils() = delete;

    // ---- Randomness ----
    // All draws of the game come from one generator owned here: a 31-bit
    // stream (0 to 2^31 - 1) for the integer-based draws and a separate seed
    // stream for `randomFloat`, which builds an MT19937 per call. Seeding
    // both makes every draw of a stage repeat exactly.

    static constexpr int32_t kRandomMax = 0x7fffffff;

    // Seeds both streams; the same seed gives the same draws afterwards.
    static void seedRandom(uint32_t seed);
    // Seeds from the clock; done at start-up (and once on first use).
    static void seedRandomFromClock();
    // One draw of the shared stream, 0 to kRandomMax.
    static int32_t drawRandom();

    // One of 0.00, 0.01, ..., 0.99.
    static float randomUnit();
    // a + u x (b - a) with u from randomUnit (b itself is never reached).
    static float randomRange(float a, float b);
    // Both ends included. b < a logs and answers a.
    static int randomInt(int a, int b);
    // a + (b - a) x u with u in [0, 1) from a fresh MT19937.
    static float randomFloat(float a, float b);
    // +1 or -1.
    static int randomSign();
    // n distinct values of [first, last] in the order drawn; n is clamped to
    // the number of values available.
    static std::vector<int> pickDistinctInts(int first, int last, int n);
    // The index of a weighted pick. With `normalise` the weights may sum to
    // anything; without, they are taken to sum to 1.
    static int pickWeightedIndex(const std::vector<float>& weights, bool normalise);
    // A key of the map picked by its weight (each value read as a float).
    static std::string pickWeightedKey(const engine::ValueMap& weights);
    // `count` weighted picks; without `allowRepeat` no key repeats before
    // every key was drawn once.
    static std::vector<std::string> pickWeightedKeys(const engine::ValueMap& weights, int count,
                                                     bool allowRepeat);

    // ---- Per-level values ----
    // A per-level value is one value for every level or a vector whose
    // element n - 1 serves level n; a level outside the vector (above its
    // end, 0 or negative) reads the last element.

    static int getIntForLevel(int level, const engine::Value& value);
    static float getFloatForLevel(int level, const engine::Value& value);
    static std::string getStringForLevel(int level, const engine::Value& value);
    static int getIntFromVector(int level, const engine::ValueVector& values);
    static std::string getStringFromVector(int level, const engine::ValueVector& values);
    // A map value itself, or the level's element of a vector of maps.
    static engine::ValueMap getValueMapForLevel(int level, const engine::Value& value);
    // From a map: the vector under the level's number ("1", "2", ...); any
    // other value read as a vector.
    static engine::ValueVector getVectorForLevel(int level, const engine::Value& value);

    // ---- Value readers and tests ----

    // "x" and "y"; a missing key logs and reads as 0.
    static engine::Vec2 vec2FromValueMap(const engine::ValueMap& map);
    // "r", "g", "b", each kept to its low 8 bits. A key the record lacks
    // reads as 0 and is added to it holding null (find-or-insert); a record
    // that cannot change (const or temporary) is only read.
    static engine::Color3B colorFromValueMap(engine::ValueMap& map);
    static engine::Color3B colorFromValueMap(const engine::ValueMap& map);
    // "path", "subpath", "node", looked up as the colour's keys are.
    static GVPathLocation pathLocationFromValueMap(engine::ValueMap& map);
    static GVPathLocation pathLocationFromValueMap(const engine::ValueMap& map);
    static bool isPathLocationValid(const GVPathLocation& location);
    // Lists are vectors of texts or null (no list). Excluded when the
    // exclude list holds the name, or when an include list exists and does
    // not hold it.
    static bool isNameExcluded(const engine::Value& excludeList, const engine::Value& includeList,
                               const std::string& name);
    // Bitwise OR of all elements as ints; 0 when empty.
    static int combineFlags(const engine::ValueVector& flags);
    // An empty needle always occurs.
    static bool contains(const std::string& haystack, const std::string& needle);

    // ---- Text keys ----

    static std::string getArmorKey(int armor);
    static int getStatTier(int value);
    static std::string getCooldownKey(float seconds);
    static std::string getRangeKey(int range);
    static std::string getWorldInfoKey(const std::string& world);

    // ---- Numbers and texts ----

    static std::string intToString(int value);
    // Six significant digits, no trailing zeros.
    static std::string floatToString(float value);
    static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Splits on the separator; a newline ends a word and is a word of its
    // own. Runs of separators give no empty words.
    static std::vector<std::string> splitWords(const std::string& text, char separator);
    // a x b >= 0: zero has the sign of everything.
    static bool haveSameSign(float a, float b);
    static float remapClamped(float inMin, float inMax, float outMin, float outMax, float value);
    // Truncated toward zero.
    static int lerpInt(int from, int to, float t);
    // Step 0 keeps the value.
    static int roundUpToMultiple(int value, int step);
    static void retainAll(const std::vector<std::vector<engine::Ref*>>& groups);
    static void releaseAll(const std::vector<std::vector<engine::Ref*>>& groups);

    // ---- Screen shape and scales ----
    // Read from the Director's view (frame, design size, safe area) and the
    // device class; a desktop has no notch and no rounded corners.

    // (frame width / frame height, frame height).
    static std::pair<float, float> getFrameAspect();
    // 1 below an aspect of 1.78, else 1.7777778 / aspect.
    static float getWideScreenScale();
    static float wideScreenScaleForAspect(float aspect);
    static bool isNarrowAspect();
    static bool isUltraWideScreen();
    static float getDesignToFrameScale();
    static float getViewportScale();
    static float getScreenDiagonalInches();
    // (0.85, 1) on a notched phone, else (1, 1).
    static engine::Vec2 getNotchUiScale();
    static bool hasRoundedCorners();
    static bool isNotchedScreen();

    // ---- Placement ----

    // Anchoring flags: from the left, right, bottom and top edge of the
    // usable area.
    static constexpr int kAnchorLeft = 1;
    static constexpr int kAnchorRight = 2;
    static constexpr int kAnchorBottom = 4;
    static constexpr int kAnchorTop = 8;

    // The usable area: the design size on a rounded-corner tablet, the win
    // size on other tablets, the safe area elsewhere.
    static engine::Rect getAnchorArea();
    static engine::Vec2 getAnchoredPosition(int flags, float x, float y);
    // Flagged coordinates measured from the area's edges, rounded half away
    // from zero; unflagged ones kept.
    static engine::Vec2 anchorInArea(const engine::Rect& area, int flags, float x, float y);
    // Pulls a marker 40 units inside the rectangle's border.
    static engine::Vec2 clampPointToRect(const engine::Rect& rect, float x, float y);
    // "left", "down", "right", "up" or "inside" of a map of the given size.
    static std::string getOutsideSide(float x, float y, const engine::Size& mapSize);
    // The side on which a lies, seen from b.
    static std::string getSideOfPoint(const engine::Vec2& a, const engine::Vec2& b);
    static std::vector<int> getCenteredPositions(int centre, int count, int spacing);
    // Unit vector from the node towards the middle of the design size; a
    // random one when the node is on it.
    static engine::Vec2 directionToScreenCentre(const engine::Node* node);
    // A new sprite over the texture of the sprite frame `frame` showing the
    // texture window (2x - 197, 990 - 2y, width, height) in pixels: the
    // part of a full-screen picture (2136 x 1200 pixels, 2 a point) around
    // its point (x, y). It keeps the frame's rotation and offset, and its
    // untrimmed size is the whole picture's, so the window sits at its
    // middle. Null (logged) when there is no such frame. The briefing's map
    // snapshot (`createMapSnapshot`, as the map screens name it) is this cut
    // of the campaign map "map.png", a map of 1068 x 600 points.
    static engine::Sprite* createSpriteFromScreenRect(const std::string& frame, float x, float y,
                                                      float width, float height);
    // The rectangle from the sprite quad's bottom-left to its top-right
    // vertex, in the sprite's own space, grown by the margins.
    static engine::Rect getSpriteQuadRect(const engine::Sprite* sprite, float left, float right,
                                          float top, float bottom);

    // ---- Range shapes ----
    // A range r is an ellipse of width int(r) and height int(int(r) x 0.7)
    // centred on its owner. Angles in whole degrees from straight down,
    // counter-clockwise.

    static bool isInsideEllipse(int range, const engine::Vec2& point, const engine::Vec2& centre);
    // Inside the range and not inside (or on) the minimum range, whose
    // ellipse is centred on `minimumCentre`, or on `centre` when that is
    // (0, 0).
    static bool isInsideRange(const engine::Vec2& centre, const engine::Vec2& point,
                              float minimumRange, float range, const engine::Vec2& minimumCentre);
    static engine::Vec2 pointOnRangeEllipse(int angle, int range, const engine::Vec2& centre);
    static engine::Vec2 pointOnEllipse(int angle, int height, int width,
                                       const engine::Vec2& centre);
    // Where the line through a and b crosses the ellipse, relative to the
    // centre: the "+" root first. A vertical or missing line gives none.
    static std::vector<engine::Vec2> lineEllipseIntersections(int height, int width,
                                                              const engine::Vec2& a,
                                                              const engine::Vec2& b,
                                                              const engine::Vec2& centre);
    // Points spread evenly over the disc.
    static std::vector<engine::Vec2> randomPointsInCircle(int count, float radius,
                                                          const engine::Vec2& centre);
    // Points on the circle at angles (radians) from the arc's draw.
    static std::vector<engine::Vec2> randomPointsOnArc(int count, int firstAngle, int lastAngle,
                                                       float radius, const engine::Vec2& centre);

    // ---- Nodes ----

    static engine::Vec2 getAnchorInPoints(const engine::Node* node);
    // An offset from the node's anchor in the node's own coordinates.
    static engine::Vec2 offsetFromAnchor(const engine::Node* node, float x, float y);
    static engine::Vec2 offsetToAnchor(const engine::Node* node, float x, float y);
    // The rectangle of the sprite's drawn quad, grown by the paddings.
    static engine::Rect getPaddedQuadRect(const engine::Sprite* sprite, float left, float right,
                                          float top, float bottom);
    // The rectangle an object's body covers in the object's own unscaled
    // space: an exo-skeleton's bounds in the pose shown now, the layers of a
    // layered body that take touches around the first one, else the
    // sprite's quad; empty for no object. Defined with the game object, in
    // the core library: only the core and the folders above it call it.
    static engine::Rect getObjectBoundingRect(GVGameObject* object);
    // A draw node (line width 2) at (x, y) holding one filled rectangle from
    // (0, 0) to (width, height); autoreleased.
    static engine::DrawNode* createSolidRect(float x, float y, float width, float height,
                                             const engine::Color4F& color);
    // The same, removing itself after `duration` seconds.
    static engine::DrawNode* createTimedSolidRect(float x, float y, float width, float height,
                                                  const engine::Color4F& color, float duration);

    // ---- Value-map merging and flattening ----
    // Every merge takes the override first and the base second, starts from
    // a copy of the base and leaves both arguments unchanged.

    // Every override key written over.
    static engine::ValueMap mergeValueMaps(const engine::ValueMap& override,
                                           const engine::ValueMap& base);
    // Nested maps merged one level down.
    static engine::ValueMap mergeValueMapsDeep(const engine::ValueMap& override,
                                               const engine::ValueMap& base);
    // Nested maps merged at every depth.
    static engine::ValueMap mergeValueMapsRecursive(const engine::ValueMap& override,
                                                    const engine::ValueMap& base);
    // Maps at every depth, vectors of records by "id".
    static engine::ValueMap mergeValueMapsInside(const engine::ValueMap& override,
                                                 const engine::ValueMap& base);
    // Records with equal "id" merged; unmatched override elements go to the
    // front, in reverse order.
    static engine::ValueVector mergeValueVectorsInside(const engine::ValueVector& override,
                                                       const engine::ValueVector& base);
    // "merge_replace" true writes everything over; else maps one level down
    // and vectors of records by "id".
    static engine::ValueMap mergeValueMapsById(const engine::ValueMap& override,
                                               const engine::ValueMap& base);
    static engine::ValueVector mergeValueVectorsById(const engine::ValueVector& override,
                                                     const engine::ValueVector& base);
    // The leaves of a tree of groups keyed by their own keys. A map is a
    // leaf when any of its values is not a map.
    static engine::ValueMap flattenValueMap(const engine::ValueMap& map);

    // ---- Stage objects ----
    // Defined with the common objects, in the stage library: only the stage
    // calls them.

    // Common objects of one description, or of each of a list of them, made
    // at `level` and placed at `point` plus their "center_offset" (its x
    // mirrored when `flipped`) in the stage layer they name; mirrored
    // themselves when flipped and their "flip_fx" is set.
    static void spawnCommonObjectFromValue(const engine::Value& value, int level, bool flipped,
                                           const engine::Vec2& point);
    // With probability `chance` (a random unit draw below it) the definition,
    // unchanged, as a common object at `position` on the stage's top layer.
    // Answers the object placed, or null.
    static GVGameObject* spawnCommonObjectWithChance(const engine::ValueMap& definition,
                                                     const engine::Vec2& position, float chance);

    // ---- Time and debug notes ----

    // Wall-clock milliseconds since the epoch.
    static int64_t currentTimeMillis();
    // prefix + milliseconds + "-" + a random number; the save game's install and
    // revision ids come from here. The shared stream is neither reseeded nor drawn
    // from: a save would otherwise leave a stage unrepeatable from its seed.
    static std::string makeUniqueId(const std::string& prefix);
    // Save-file time stamps: local time as "%Y-%m-%d_%H:%M:%S".
    static std::string formatDateTime(int64_t secondsSinceEpoch);
    // The fields of a time stamp (fields it lacks stay 0); the C library
    // decides whether daylight saving applied at that time.
    static struct tm parseDateTimeFields(const std::string& text);
    // Seconds since the epoch of a local time stamp; -1 when the text is not
    // one.
    static int64_t parseDateTime(const std::string& text);

    // ---- Device ----

    // A phone whose native screen height (pixels) is one of the notched
    // heights; never a tablet or a desktop.
    static bool deviceHasNotch();
    // The machine name ("iPad8,1" to "iPad8,8" have rounded corners).
    static std::string getMachineName();
    // The culture code the privacy page is asked for with, by language index.
    static std::string getPrivacyCulture(int language);
    // Opens the privacy policy (the "urlPrivacy" default, else the game's own
    // address) in the player's language. Answers the address when the
    // desktop could not open it (no browser), so that the player can be
    // told; else nothing.
    static std::string openPrivacyPolicy();
    static bool isRoundedCornerTablet();
    static bool isRoundedCornerTabletName(const std::string& machine);
    static bool isTabletMachine();
    // Asks the platform's review controller for its prompt and returns at
    // once; the controller records and logs the request.
    static void requestAppReview();
    static uint64_t getPhysicalMemory();
    static uint64_t getPhysicalMemoryMB();

    // ---- Node trees ----

    // Pauses (resumes) the node's scheduled functions, actions and event
    // listeners, then every child, depth first in child order.
    static void pauseRecursive(engine::Node* node);
    static void resumeRecursive(engine::Node* node);
    // A custom-event listener with the node's scene-graph priority: it hears
    // the event only while the node is in the running scene and goes with the
    // node. Null (and nothing registered) when the node is null.
    static engine::EventListenerCustom* addNodeEventListener(
        engine::Node* node, const std::string& eventName,
        std::function<void(engine::EventCustom*)> handler);

    // ---- Shader states ----
    // Each state carries one reference, the caller's.

    // The cached "colorGrading" program with the sprite's texture as its
    // second texture; null (logged once) when the program or the sprite is
    // missing.
    static engine::backend::ProgramState* createColorGradingState(engine::Sprite* lookUp);
    // The cached "spotlight" program; null (logged once) when missing.
    static engine::backend::ProgramState* createSpotlightState();
    // Tagged debug notes; this game writes nothing.
    static void log(const std::string& tag, const std::string& text);
    static void logValue(const std::string& tag, const engine::Value& value);

    // ---- Animations, skeletons and shaders ----

    // Retain or release every Animation of per-layer Animation lists (null
    // entries skipped).
    static void retainAnimationLists(const std::vector<std::vector<engine::Animation*>>& lists);
    static void releaseAnimationLists(const std::vector<std::vector<engine::Animation*>>& lists);
    // A copy of the Animation with cloned frames rotated to begin at
    // `start`, taken modulo the frame count. A start of 0 draws a random
    // start unless the Animation has one frame. Autoreleased; null for a
    // null Animation.
    static engine::Animation* createShiftedAnimation(engine::Animation* animation, int start);
    // The same without the random draw: a start of 0 keeps the order.
    static engine::Animation* createRotatedAnimation(engine::Animation* animation, int start);
    // Loads a skeleton from a skeleton file's root map and stores it in the
    // skeleton cache under `key`.
    static void registerExoSkeletonData(const engine::ValueMap& root, const std::string& key);
    // A program state (one reference, the caller's) of the standard
    // position-texture-colour vertex shader and the fragment shader read
    // from the file, laid out for 24-byte textured vertices; null (logged)
    // when the file is missing or does not build.
    static engine::backend::ProgramState* createProgramStateFromFile(
        const std::string& fragmentFile);

    // ---- Labels, localisation and fonts ----
    // Texts are looked up by key in the table of the player's language
    // (GameSave's language index; 14 is Arabic, the right-to-left one). The
    // two tables are the only state kept here: filled from the language's
    // "Localized_<code>" file on first use, emptied by resetLocalization.

    static constexpr int kLanguageArabic = 14;

    // A TrueType label whose text may colour runs of itself with
    // <color=RRR,GGG,BBB>text</color> tags (three-digit components); left
    // and top aligned. A missing font logs and gives a system-font label.
    static engine::Label* createLabel(const std::string& text, const std::string& fontFile,
                                      int size, const engine::Color3B& color,
                                      const engine::Size& dimensions, float x, float y,
                                      float anchorX, float anchorY);
    // The same with the given alignments (0 left/top, 1 centre, 2 right/bottom).
    static engine::Label* createLabelWithDimensions(const std::string& text,
                                                    const std::string& fontFile, int size,
                                                    const engine::Color3B& color,
                                                    const engine::Size& dimensions,
                                                    int hAlignment, int vAlignment, float x,
                                                    float y, float anchorX, float anchorY);
    // An outlined, shrink-to-fit label, centred on (x, y), with a copy of
    // its text in the overlay colour laid over its upper half.
    static engine::Label* createLabelWithShadow(const std::string& text,
                                                const std::string& fontFile, int size,
                                                const engine::Color3B& color,
                                                const engine::Color3B& overlayColor,
                                                const engine::Color4B& outlineColor,
                                                const engine::Size& dimensions, int outlineSize,
                                                float x, float y, int hAlignment);
    // A new label of the label's text, font and size in another colour,
    // `drop` below its top and cut to `heightFactor` of its height; returned,
    // not attached.
    static engine::Label* addLabelShadow(engine::Label* label, const engine::Color3B& color,
                                         int drop, float heightFactor);

    // The text of the key (or of the second key, which wins when it has
    // one); a key found nowhere answers itself.
    static std::string localize(const std::string& key, const std::string& secondKey = "");
    static std::string getLocalizedString(const std::string& key,
                                          const std::string& secondKey = "");
    static void resetLocalization();
    // Fills the tables from a language file found by the search paths. The
    // first definition of a key wins.
    static void loadLocalizationFile(const std::string& file);
    // The table file of a language index ("Localized_en" for unknown ones).
    static std::string getLocalizationFileName(int language);
    static std::string getFontPath(const std::string& style);
    static float getArabicLabelOffset(engine::Label* label);
    static float getArabicOffsetForFont(const std::string& fontName, float fontSize);
    // Per-font corrections; this game has none.
    static engine::Vec2 adjustFontOffset(const std::string& fontFile, float x, float y);
    static int adjustFontSize(int size, const std::string& fontFile);
    // Upper-cases the accented letters of the game's languages (and the
    // dotless i) that plain upper-casing leaves alone.
    static std::string upperCaseAccentedLetters(const std::string& text);
    // Upper case by code point: Latin (with its accented and Turkish
    // letters), Greek and Cyrillic letters are mapped, other scripts and
    // anything that is not valid UTF-8 are left as they are.
    static std::string toUpperCase(const std::string& text);
    // The first byte and every byte after a blank (from index 1) upper-cased.
    static void capitalizeWords(std::string& text);

    // ---- Buttons, list views and action helpers ----

    using TouchCallback = std::function<void(engine::Ref*, int)>;

    static GVButton* createTextButton(const std::string& normal, const std::string& selected,
                                      const std::string& disabled, const std::string& textKey,
                                      const std::string& fontFile, int fontSize,
                                      const engine::Color3B& titleColor,
                                      const TouchCallback& callback, float x, float y,
                                      const std::string& focusBackground, int zOrder,
                                      bool focusFlag);
    static GVButton* createTextButtonWithCallback(
        const std::string& normal, const std::string& selected, const std::string& disabled,
        const std::string& textKey, const std::string& fontFile, int fontSize,
        const engine::Color3B& titleColor, TouchCallback callback, float x, float y,
        float titleOffsetX, float titleOffsetY, const engine::Color4B& outlineColor,
        const std::string& focusBackground, int zOrder);
    static GVButton* createButtonAt(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, const TouchCallback& callback,
                                    const std::string& focusBackground, int zOrder,
                                    bool focusFlag, float x, float y);
    static GVButton* createInvisibleButton(float x, float y);
    // Direction: 1 vertical, 2 horizontal (the scroll view's codes).
    static engine::ui::ListView* createListView(const engine::Size& size,
                                                const std::string& background, int direction,
                                                float x, float y, float anchorX, float anchorY,
                                                float itemMargin);
    static VLListViewOneTouch* createOneTouchListView(const engine::Size& size,
                                                      const std::string& background,
                                                      int direction, float x, float y,
                                                      float anchorX, float anchorY,
                                                      float itemMargin);

    // Press feedback; `scale` is the node's normal scale.
    static void playPressScale(engine::Node* node, bool stopRunning, float scale);
    static void playReleaseScale(engine::Node* node, bool stopRunning, float scale);
    static void playPressDown(engine::Node* node);
    static void scaleOnTouch(engine::ui::Widget* widget, float scale);
    static void playBounceAnimation(engine::Node* node, const std::string& sound, float scale);
    static void playClickBounce(engine::Node* node, const std::string& sound);

    // New actions; nothing is run.
    static engine::ActionInterval* createEaseOutMove(float duration, float x, float y);
    static engine::ActionInterval* createEaseInMove(float duration, float x, float y);
    static engine::ActionInterval* createSequenceWithCall(engine::FiniteTimeAction* action,
                                                          const std::function<void()>& callback);
    static engine::ActionInterval* createDelayedCall(const std::function<void()>& callback,
                                                     float delay);
    static engine::ActionInterval* createAnimateWithCallbacks(
        engine::ActionInterval* animate, const std::function<void()>& endCallback,
        const std::function<void()>& delayCallback, float delay);
    // Null when the animation cache has no animation of that name.
    static engine::ActionInterval* createAnimateByName(const std::string& name);
    // An endless figure of eight around the node's position (after an
    // approach by twice `approach` when asked).
    static void addBezierMovementLemniscate(float duration, bool withApproach,
                                            const engine::Vec2& approach,
                                            const engine::Vec2& lobe, engine::Node* node);

    // ---- Shader programs ----

    // A program of the engine's textured (or plain coloured) vertex shader
    // and the fragment file's text (one reference, the caller's); null
    // (logged) when the file is missing or does not build.
    static engine::backend::Program* createTexturedProgram(const std::string& fragmentFile);
    static engine::backend::Program* createColorProgram(const std::string& fragmentFile);

    // ---- Animation files and frame animations ----
    // An animation file is a plist holding either one skeletal body
    // ("parts") or frame animations ("animations"), and may name further
    // files under "includes", which load and unload with it. Frame
    // animations are built from numbered sprite frames "<stem>_0001.png"
    // and kept in the engine's animation cache under their names; a layered
    // animation is one animation per layer, cached as "<name><layer>".

    // Seconds each frame of a built frame animation is shown.
    static constexpr float kFrameDelay = 0.033f;

    // Reads the file (by the search paths), hands a copy of its map to the
    // animation file sink, registers its contents and loads its includes. A
    // file met again through its own includes is loaded once.
    static void loadAnimationFile(const std::string& file);
    // Where the loaded files' maps go: the game settings, which sit above
    // this library, keep them for bodies built later and install the sink
    // when they are made. Files loaded before then reach the sink when it is
    // installed (the latest map of each).
    using AnimationFileSink =
        std::function<void(const std::string& file, const engine::ValueMap& plist)>;
    static void setAnimationFileSink(AnimationFileSink sink);
    // Removes what loading the file (and its includes) registered.
    static void unloadAnimationFile(const std::string& file);
    // The skeletal-data key of a file: its name up to "_animations.plist",
    // or the whole name.
    static std::string skeletonKeyForFile(const std::string& file);
    static void registerFrameAnimations(const engine::ValueMap& animations);
    static void removeFrameAnimations(const engine::ValueMap& animations);
    // Frames first, first + 1, ..., first + |last - first|: always upward.
    // Autoreleased.
    static engine::Animation* createFrameAnimation(const std::string& prefix, int first, int last);
    // One frame animation per layer, stems "<prefix><layer>"; empty when
    // last < first. The animations are autoreleased.
    static std::vector<engine::Animation*> createLayerAnimations(const std::string& prefix,
                                                                 int firstLayer, int lastLayer,
                                                                 int firstFrame, int lastFrame);
    // The cached animations "<name><i>" for i from first to last; a name the
    // cache lacks gives a null entry.
    static std::vector<engine::Animation*> getCachedAnimations(const std::string& name, int first,
                                                               int last);
    // A copy whose frames start at `start` and wrap around. 0 starts at a
    // random frame; a start past the end is taken modulo the frame count.
    // Autoreleased.
    static engine::Animation* cloneAnimationFromFrame(const engine::Animation* animation,
                                                      int start);
    // Gives the sprite the sprite frame of one frame of the animation.
    static void showAnimationFrame(engine::Sprite* sprite, const engine::Animation* animation,
                                   int frameIndex);
};
