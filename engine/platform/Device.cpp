/*
 * Answers device queries and renders text into a bitmap. getTextureDataForText builds a styled
 * string, measures it or shrinks it to fit, sizes the canvas, places the text by its alignment,
 * and draws the optional stroke and then the fill into one zeroed buffer. Its early exits return
 * an empty Data before the width, height and alpha flag are written, so those hold a result only
 * when the bitmap was made. The DPI is computed once and then kept.
 */
#include "engine/platform/Device.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/text/FontDefinition.h"
#include "system/audiotoolbox/SystemSound.h"
#include "system/coretext/AttributedString.h"
#include "system/coretext/BitmapContext.h"
#include "system/foundation/PropertyList.h"
#include "system/uikit/Application.h"

namespace engine {

namespace {

// -1 marks a value not computed yet.
int cachedDPI = -1;

// Sound identifiers of the platform's short vibration.
constexpr unsigned kSystemSoundPeek = 1352;
constexpr unsigned kSystemSoundVibrate = 4095;

// Bounds that mean "as large as the text wants".
constexpr double kUnbounded = 10000.0;

// "fonts/Marker Felt.ttf" -> "Marker Felt"
std::string bareFontName(const std::string& name) {
    std::string bare =
        name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    // Only the last extension goes, so "Font.v2.ttf" becomes "Font.v2"; a name whose only dot
    // comes first is kept whole.
    const size_t dot = bare.find_last_of('.');
    if (dot != std::string::npos && dot > 0) bare.erase(dot);
    return bare;
}

// Narrowing to float first absorbs tiny excesses: 20.0000001 becomes 20 and stays 20 instead of
// rounding up to 21.
ct::CGSize ceilSize(ct::CGSize size) {
    return ct::CGSize{std::ceil(static_cast<float>(size.width)),
                      std::ceil(static_cast<float>(size.height))};
}

// The size stays -1 when no font size gave the text a measurable extent.
struct FitResult {
    int fontSize = -1;
    ct::CGSize textSize;
};

// Shrinks the string's font one point at a time until its text fits the
// bounds, and leaves the string with the font it ended at. A bound of 0
// takes the first measure made.
FitResult fitToBounds(ct::AttributedString& string, bool enableWrap, double boundWidth,
                      double boundHeight) {
    const std::shared_ptr<ct::Font> font = string.attributes().font;
    // Starting one past the bounds forces a first measurement, and starting one point above the
    // font makes up for the decrement before it: a 24-point font is first measured at 24.
    double measuredWidth = boundWidth + 1;
    double measuredHeight = boundHeight + 1;
    int size = static_cast<int>(font->pointSize()) + 1;
    for (;;) {
        if (measuredWidth <= boundWidth && measuredHeight <= boundHeight) break;
        ct::CGSize measured;
        do {
            // Text that measures zero at every size ends here, once size 0 has been tried, instead
            // of looping forever.
            if (--size < 0) return FitResult{};
            string.setFont(font->fontWithSize(size));
            measured = enableWrap
                           ? ct::boundingRectWithSize(string, ct::CGSize{boundWidth, kUnbounded})
                           : ct::suggestFrameSize(string, ct::CGSize{kUnbounded, kUnbounded});
        } while (measured.width == 0 || measured.height == 0);
        // The new bound equals the measure just taken, so this axis passes the next check and only
        // the other one can force a further shrink.
        if (!(boundHeight > 0)) boundHeight = measured.height;
        if (!(boundWidth > 0)) boundWidth = measured.width;
        measuredWidth = measured.width;
        measuredHeight = measured.height;
        // At size 0 the measure is accepted even if it exceeds the bounds, as there is nothing
        // smaller to try.
        if (size < 1) break;
    }
    return FitResult{size, ceilSize(ct::CGSize{measuredWidth, measuredHeight})};
}

}  // namespace

int Device::getDPI() {
    if (cachedDPI != -1) return cachedDPI;
    const double scale = uik::Screen::mainScreen().scale();
    double base = 160.0;
    switch (uik::Device::currentDevice().userInterfaceIdiom()) {
        case uik::UserInterfaceIdiom::Pad:
            base = 132.0;
            break;
        case uik::UserInterfaceIdiom::Phone:
            base = 163.0;
            break;
        default:
            break;
    }
    // A phone at scale 3 gives 163 * 3 = 489, and a pad at scale 2 gives 264.
    cachedDPI = static_cast<int>(scale * base);
    return cachedDPI;
}

Data Device::getTextureDataForText(const char* text, const FontDefinition& textDefinition,
                                   int align, int& width, int& height,
                                   bool& hasPremultipliedAlpha) {
    if (text == nullptr) return Data();

    const double fontSize = textDefinition.fontSize;
    std::shared_ptr<ct::Font> font =
        ct::Font::fontWithName(bareFontName(textDefinition.fontName), fontSize);
    // An unknown font name falls back to the system font at the same size.
    if (!font) font = ct::Font::systemFontOfSize(fontSize);
    if (!font) return Data();

    const std::string utf8(text);
    if (!fnd::isValidUTF8(utf8)) return Data();

    // The low four bits hold the horizontal alignment and the next four the vertical: 0x33 centres
    // both ways, and 0x12 is right-aligned at the top.
    const int horizontal = align & 0x0F;
    const int vertical = (align >> 4) & 0x0F;
    ct::TextAttributes attributes;
    attributes.font = font;
    attributes.paragraphStyle.lineBreakMode = ct::LineBreakMode::WordWrapping;
    attributes.paragraphStyle.alignment = horizontal == 2   ? ct::TextAlignment::Right
                                          : horizontal == 3 ? ct::TextAlignment::Center
                                                            : ct::TextAlignment::Left;
    attributes.foregroundColor =
        ct::Color{textDefinition.fontFillColor.r / 255.0, textDefinition.fontFillColor.g / 255.0,
                  textDefinition.fontFillColor.b / 255.0, textDefinition.fontAlpha / 255.0};
    ct::AttributedString string(utf8, attributes);

    // Negative dimensions count as 0: fit to the text.
    const auto dimension = [](float value) {
        // Fractions are cut off, so 99.7 becomes 99; a NaN fails the comparison and also counts as
        // 0.
        return value > 0.0f ? static_cast<unsigned>(value) : 0u;
    };
    const unsigned boxWidth = dimension(textDefinition.dimensions.width);
    const unsigned boxHeight = dimension(textDefinition.dimensions.height);
    const int overflow = textDefinition.overflow;

    ct::CGSize textSize;
    // Mode 2 shrinks the font to the box. Mode 1 keeps the font and lets the height run past the
    // box, and the width too when wrapping is off. Other modes measure within the box, where a
    // side of 0 sets no limit.
    if (overflow == 2) {
        textSize = fitToBounds(string, textDefinition.enableWrap, boxWidth, boxHeight).textSize;
    } else {
        double boundWidth = boxWidth != 0 ? boxWidth : kUnbounded;
        if (overflow == 1 && !textDefinition.enableWrap) boundWidth = kUnbounded;
        const double boundHeight = (boxHeight != 0 && overflow != 1) ? boxHeight : kUnbounded;
        textSize = ceilSize(ct::boundingRectWithSize(string, ct::CGSize{boundWidth, boundHeight}));
    }
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(textSize.width > 0) || !(textSize.height > 0)) return Data();

    // A box side that was given wins over the measured text, so the text can be larger than the
    // canvas.
    const int canvasWidth = static_cast<int>(boxWidth != 0 ? boxWidth : textSize.width);
    const int canvasHeight = static_cast<int>(boxHeight != 0 ? boxHeight : textSize.height);
    if (canvasWidth <= 0 || canvasHeight <= 0) return Data();

    // Offsets go negative when the text is larger than the canvas: 140 wide centred on 100 gives
    // x0 = -20, so both sides are cut equally.
    double y0 = 0;
    if (vertical == 3) y0 = (canvasHeight - textSize.height) * 0.5;
    if (vertical == 2) y0 = canvasHeight - textSize.height;
    double x0 = 0;
    if (horizontal == 2) x0 = canvasWidth - textSize.width;
    if (horizontal == 3) x0 = (canvasWidth - textSize.width) * 0.5;

    // The cast comes first so the whole product is computed in size_t. Zeroed bytes leave undrawn
    // pixels fully transparent.
    const size_t byteCount = static_cast<size_t>(canvasWidth) * canvasHeight * 4;
    auto* bytes = static_cast<unsigned char*>(std::calloc(byteCount, 1));
    if (bytes == nullptr) return Data();
    auto context = ct::BitmapContext::create(bytes, static_cast<size_t>(canvasWidth),
                                             static_cast<size_t>(canvasHeight),
                                             static_cast<size_t>(canvasWidth) * 4);
    if (!context) {
        // Until the buffer is placed in the Data below, this function must release it on failure.
        std::free(bytes);
        return Data();
    }
    // y runs down, as UIKit draws.
    context->translateCTM(0, canvasHeight);
    // Together with the translation this maps y to canvasHeight - y: on a canvas 64 high, 10
    // becomes 54.
    context->scaleCTM(1, -1);
    const ct::CGRect textRect{{x0, y0}, textSize};

    if (textDefinition.stroke.strokeEnabled) {
        // Read back from the string, not from the attributes built above, because fitting may have
        // replaced the font with a smaller one.
        ct::TextAttributes strokeAttributes = string.attributes();
        // The stroke width is a percentage of the font size: a stroke of 2 on a 40-point font
        // becomes 5.
        const double drawnSize = strokeAttributes.font->pointSize();
        // Outline only, the stroke size wide.
        strokeAttributes.strokeWidth =
            drawnSize > 0 ? textDefinition.stroke.strokeSize / drawnSize * 100.0 : 0.0;
        strokeAttributes.strokeColor = ct::Color{textDefinition.stroke.strokeColor.r / 255.0,
                                                 textDefinition.stroke.strokeColor.g / 255.0,
                                                 textDefinition.stroke.strokeColor.b / 255.0,
                                                 textDefinition.stroke.strokeAlpha / 255.0};
        ct::AttributedString strokeString(utf8, strokeAttributes);
        if (overflow == 2) {
            // The outline starts from the size already fitted, so this pass can only keep it or
            // shrink it further.
            fitToBounds(strokeString, textDefinition.enableWrap, canvasWidth, canvasHeight);
        }
        ct::drawAttributedString(*context, strokeString, textRect);
    }
    // The fill is drawn last so that it covers the inner part of the outline.
    ct::drawAttributedString(*context, string, textRect);

    width = canvasWidth;
    height = canvasHeight;
    hasPremultipliedAlpha = true;
    Data data;
    // From here the buffer goes with the returned data and is no longer freed in this function.
    data.fastSet(bytes, static_cast<int64_t>(byteCount));
    return data;
}

void Device::setKeepScreenOn(bool keepScreenOn) {
    uik::Application::sharedApplication().setIdleTimerDisabled(keepScreenOn);
}

void Device::vibrate(float /*duration*/) {
    // The duration has no effect; the model alone picks which sound is played and how.
    if (uik::Device::currentDevice().model() == "iPhone") {
        at::AudioServicesPlaySystemSound(kSystemSoundPeek);
    } else {
        at::AudioServicesPlayAlertSound(kSystemSoundVibrate);
    }
}

}  // namespace engine
