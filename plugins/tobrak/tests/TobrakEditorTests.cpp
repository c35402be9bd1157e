// Tobrak's editor as a user and a host meet it: where everything sits, the pad, the knob, the
// selector and the bypass under the mouse, the gestures a host hears, the value read-out, state
// restores, the shared fonts, and an editor with no artwork at all.

#include "TobrakEditorTestSupport.h"
#include "TobrakWidgetTestSupport.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <SafeMediaData.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>
#include <set>

namespace tobrak::test
{
namespace
{
namespace ts = harvelin::testsupport;
using Editor = TobrakAudioProcessorEditor;

//==============================================================================
// Layout and artwork

TEST_F (EditorFixture, EveryControlSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 480);
    EXPECT_EQ (editor->getHeight(), 336);
    EXPECT_FALSE (editor->isResizable());

    struct Row
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // The rectangles fit together: spectrum and pad start at y 34 and are 252 high, so both end at
    // 286, where the shadow_canvas image begins. Bypass and knob share a right edge at 449 + 24 =
    // 441 + 32 = 473. Moving one row usually means moving its neighbours too.
    const Row rows[] = {
        { "version", &editor->getVersionLabel(), { 1, 316, 46, 10 } },
        { "bypass", &editor->getBypassSwitch(), { 449, 5, 24, 24 } },
        { "knob", &editor->getOutputKnob(), { 441, 296, 32, 32 } },
        { "selector", &editor->getBiteSelector(), { 169, 296, 141, 37 } },
        { "spectrum", &editor->getVisuals(), { 0, 34, 480, 252 } },
        { "pad", &editor->getPad(), { 80, 34, 319, 252 } },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;
        // Bounds are relative to the parent, so the rectangles in the table only mean editor
        // coordinates while each control is a direct child of the editor.
        EXPECT_EQ (row.component->getParentComponent(), editor.get()) << row.what;
        EXPECT_TRUE (row.component->isVisible()) << row.what;
    }

    // The buttons sit side by side, 37 high, each image 15 high at y 11.
    const int widths[] = { 40, 59, 42 };
    // Running left edge of the buttons: 0, 40, then 99. The widths add up to 141, the selector's
    // own width in the table above, so no gap or overlap is left.
    int x = 0;
    for (int i = 0; i < 3; ++i)
    {
        auto& button = editor->getBiteSelector().getButton (i);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (x, 0, widths[i], 37)) << i;
        EXPECT_EQ (button.getImageArea(), juce::Rectangle<float> (0.0f, 11.0f, (float) widths[i], 15.0f)) << i;
        x += widths[i];
    }

    // The read-out lies above every control and takes no clicks; the version is left aligned.
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->getChangeView()), editor->getNumChildComponents() - 2);
    // Both flags start as true because getInterceptsMouseClicks writes its answer into them; a
    // false can then only come from the component.
    bool clicks = true, childClicks = true;
    editor->getChangeView().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_EQ (editor->getVersionLabel().getText(), juce::String ("v1.0.2"));
    EXPECT_EQ (editor->getVersionLabel().getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (editor->getVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xffeeeeeeu));
    EXPECT_FLOAT_EQ (editor->getVersionLabel().getFont().getHeight(), 10.0f);
}

TEST_F (EditorFixture, TheWindowPaintsItsPanelsAndImagesInTheirRectangles)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<float> area;
    };
    // The order matters: row i is compared with entry i of getPaintedImages, so an image added to
    // the editor's list needs its row at the same place here.
    const Row rows[] = {
        { "shadow_canvas", { 0, 286, 480, 16 } }, { "logo_TOBRAK", { 6, 9, 67, 17 } },
        { "harvel_logo", { 6, 306, 40, 8 } },     { "label_output", { 388, 307, 47, 10 } },
        { "tobraken", { 197, 7, 86, 20 } },
    };
    const auto painted = editor->getPaintedImages();
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        EXPECT_STREQ (painted[i].name, rows[i].name);
        EXPECT_EQ (painted[i].area, rows[i].area) << rows[i].name;
        // Each image is made for its rectangle, so nothing is stretched at scale 1 ...
        ASSERT_TRUE (painted[i].image.isValid()) << rows[i].name;
        // An image's own bounds start at (0, 0) while the area sits somewhere in the window, so
        // the position is dropped and only the sizes are compared.
        EXPECT_EQ (painted[i].image.getBounds().toFloat(), rows[i].area.withZeroOrigin()) << rows[i].name;
        // ... and the double-density one has twice the pixels.
        const auto dense = artworkAtScale2 (rows[i].name);
        // For logo_TOBRAK the 67 x 17 area doubles to 134 x 34 pixels.
        EXPECT_EQ (dense.getBounds().toFloat(), (rows[i].area * 2.0f).withZeroOrigin()) << rows[i].name;
    }

    // With each image a solid colour, the paint shows that colour in its rectangle, the top grey
    // above, the bottom panel's grey below.
    for (size_t i = 0; i < std::size (rows); ++i)
        TestImages::add (rows[i].name, juce::Colour::fromHSV ((float) i / 5.0f, 0.8f, 0.9f, 1.0f));
    // The solid colours have to be in the table before this editor is built, since an editor asks
    // its loader for images while it is being constructed.
    Editor solid (processor, &TestImages::load);
    const auto image = ts::paintOnly (solid);
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto centre = rows[i].area.getCentre().toInt();
        // The hues are a fifth of the colour circle apart, so an image painted into another's
        // rectangle shows up as a wrong colour. Pixel (0, 0) stands for the whole test image
        // because it is one solid colour.
        EXPECT_TRUE (closeTo (image.getPixelAt (centre.x, centre.y), TestImages::table()[rows[i].name].getPixelAt (0, 0))) << rows[i].name;
    }
    // (150, 20) lies between logo_TOBRAK, which ends at x 73, and tobraken, which starts at 197;
    // (150, 330) lies below the shadow, which ends at y 302. No image covers either point, so the
    // bare panel greys are seen.
    EXPECT_EQ (image.getPixelAt (150, 20), juce::Colour (0xff5c5c5cu));
    EXPECT_EQ (image.getPixelAt (150, 330), juce::Colour (0xff434343u));
    // The spectrum covers y 34 to 285, so this point is in its last row. The editor's own grey is
    // visible there only because the child components are left out of this paint.
    EXPECT_EQ (image.getPixelAt (470, 285), juce::Colour (0xff5c5c5cu)); // under the display
}

TEST (TobrakArtwork, EveryImageAndTheFontAreEmbeddedAtTheirSizes)
{
    struct Row
    {
        const char* base;
        int w, h;
    };
    const Row images[] = {
        { "shadow_canvas", 480, 16 },     { "logo_TOBRAK", 67, 17 },        { "tobraken", 86, 20 },
        { "harvel_logo", 40, 8 },         { "label_output", 47, 10 },       { "btn_bypass_default", 24, 24 },
        { "btn_bypass_active", 24, 24 },  { "btn_soft_default", 40, 15 },   { "btn_soft_active", 40, 15 },
        { "btn_soft_hover", 40, 15 },     { "btn_medium_default", 59, 15 }, { "btn_medium_active", 59, 15 },
        { "btn_medium_hover", 59, 15 },   { "btn_hard_default", 42, 15 },   { "btn_hard_active", 42, 15 },
        { "btn_hard_hover", 42, 15 },     { "knob_output", 32, 32 },        { "btn_handle", 44, 44 },
    };
    // A name that is not embedded gives an invalid image instead of a null read, so the checks on
    // the result fail with the name in the message.
    const auto decoded = [] (const juce::String& name)
    {
        int size = 0;
        const char* data = resources::getNamedResource (name.toRawUTF8(), size);
        return data != nullptr ? harvelin::platform::decodePng (data, (size_t) size) : juce::Image();
    };
    for (const auto& row : images)
        for (int scale : { 1, 2 })
        {
            // Scale 1 has no suffix: knob_output_png is the 32 x 32 image and knob_output2x_png
            // the 64 x 64 one.
            const auto name = juce::String (row.base) + (scale == 1 ? "_png" : "2x_png");
            const auto image = decoded (name);
            ASSERT_TRUE (image.isValid()) << name;
            EXPECT_EQ (image.getWidth(), row.w * scale) << name;
            EXPECT_EQ (image.getHeight(), row.h * scale) << name;
        }

    // The drop shadows: eight sides at three densities, each a soft tile with some shade in it.
    for (const char* side : { "N", "NE", "E", "SE", "S", "SW", "W", "NW" })
    {
        const auto normal = decoded ("shadow_" + juce::String (side) + "_png");
        ASSERT_TRUE (normal.isValid()) << side;
        for (const auto& [suffix, scale] : { std::pair { "2x_png", 2 }, { "3x_png", 3 } })
        {
            const auto dense = decoded ("shadow_" + juce::String (side) + suffix);
            ASSERT_TRUE (dense.isValid()) << side << suffix;
            EXPECT_EQ (dense.getBounds(), normal.getBounds() * scale) << side << suffix;
        }
        // Shade is measured as alpha, not as colour: darkest collects the highest alpha in the
        // tile and lightest the lowest. They start at the opposite ends, 0 and 1, so the first
        // pixel always replaces or equals them.
        float darkest = 0.0f;
        for (int y = 0; y < normal.getHeight(); ++y)
            for (int x = 0; x < normal.getWidth(); ++x)
                darkest = std::max (darkest, normal.getPixelAt (x, y).getFloatAlpha());
        float lightest = 1.0f;
        for (int y = 0; y < normal.getHeight(); ++y)
            for (int x = 0; x < normal.getWidth(); ++x)
                lightest = std::min (lightest, normal.getPixelAt (x, y).getFloatAlpha());
        // A tile of one even alpha cannot pass: it would have to be above 0.05 for the first check
        // and below 0.05 for the last.
        EXPECT_GT (darkest, 0.05f) << side;   // some shade near the box ...
        EXPECT_LT (darkest, 0.6f) << side;    // ... soft, never black ...
        EXPECT_LT (lightest, 0.05f) << side;  // ... and gone at the far side
    }
    EXPECT_TRUE (decoded ("icon_png").isValid());

    // The knob turns as a whole: its corners are transparent, its middle is not.
    const auto knob = decoded ("knob_output_png");
    for (const auto& corner : { juce::Point<int> (0, 0), { 31, 0 }, { 0, 31 }, { 31, 31 } })
        EXPECT_EQ (knob.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
    EXPECT_EQ (knob.getPixelAt (16, 20).getAlpha(), 255);
    // The handle lets the spectrum show through its middle.
    EXPECT_LT (decoded ("btn_handle_png").getPixelAt (14, 28).getFloatAlpha(), 0.3f);

    int size = 0;
    const char* font = resources::getNamedResource ("RobotoRegular_ttf", size);
    // The test stops here on a missing font, because the next check hands the pointer on.
    ASSERT_NE (font, nullptr);
    EXPECT_TRUE (harvelin::platform::isUsableFontData (font, (size_t) size));
}

TEST (TobrakArtwork, EachStateDiffersInMoreThanHue)
{
    // Off and on, default and active: the lit state is brighter where it is lit.
    const auto averageBrightness = [] (const juce::Image& image)
    {
        // Each pixel's brightness is weighted by its alpha but the sum is divided by the full
        // pixel count, so clear pixels count as dark. An image with a quarter of its pixels opaque
        // white and the rest clear averages 0.25.
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                sum += pixel.getBrightness() * pixel.getFloatAlpha();
            }
        return sum / (image.getWidth() * image.getHeight());
    };
    // On a 40 x 15 button the margin of 0.1 equals 60 of its 600 pixels going from black to full
    // brightness.
    for (const auto& [off, on] : { std::pair { "btn_soft_default", "btn_soft_active" }, { "btn_medium_default", "btn_medium_active" },
                                   { "btn_hard_default", "btn_hard_active" }, { "btn_soft_default", "btn_soft_hover" } })
        EXPECT_GT (averageBrightness (artworkAtScale1 (on)), averageBrightness (artworkAtScale1 (off)) + 0.1) << on;
    // The bypass pair has a much smaller margin: 0.01 of 24 x 24 pixels is a total gain of 5.76
    // fully bright pixels.
    EXPECT_GT (averageBrightness (artworkAtScale1 ("btn_bypass_active")), averageBrightness (artworkAtScale1 ("btn_bypass_default")) + 0.01);
}

TEST_F (EditorFixture, TheControlsLoadTheirImagesByName)
{
    // The request list is shared by every user of TestImages, so it is emptied first. The
    // fixture's own editor loads through artworkAtScale1 and adds nothing to it.
    TestImages::requests().clear();
    Editor recorded (processor, &TestImages::load);
    // A set drops order and repeats, so it can only prove which names were asked for. Repeats are
    // caught by the raw count at the end: one name loaded twice would give 19 requests against 18
    // names.
    const std::set<std::string> asked (TestImages::requests().begin(), TestImages::requests().end());
    const std::set<std::string> expected {
        "shadow_canvas",      "logo_TOBRAK",       "harvel_logo",      "label_output",     "tobraken",
        "btn_bypass_default", "btn_bypass_active", "btn_soft_default", "btn_soft_active",  "btn_soft_hover",
        "btn_medium_default", "btn_medium_active", "btn_medium_hover", "btn_hard_default", "btn_hard_active",
        "btn_hard_hover",     "knob_output",       "btn_handle",
    };
    EXPECT_EQ (asked, expected);
    EXPECT_EQ (TestImages::requests().size(), expected.size()); // each once
}

//==============================================================================
// The pad

struct PadFixture : ::testing::Test
{
    PadFixture()
    {
        TestImages::add ("pad_handle", juce::Colours::orange, 44, 44);
        // Parameter 2 runs across and parameter 0 runs up. The radius 22 is half the 44-pixel
        // handle, so on a 319 x 252 pad the centre stays 22 pixels inside the edges and can travel
        // 275 across and 208 down.
        pad.setup (2, 0, 22.0f, &callback, "pad_handle", &TestImages::load);
        pad.setBounds (0, 0, 319, 252);
    }
    // Puts the handle somewhere without telling the callback; the tests that expect an empty call
    // list after placing it depend on that.
    void place (float x, float y)
    {
        pad.setValueFor (2, x);
        pad.setValueFor (0, y);
    }
    juce::Point<float> centre() const { return pad.getHandleCentre(); }

    XYPad pad;
    RecordingCallback callback;
};

TEST_F (PadFixture, TheHandleCentreFollowsBothValues)
{
    struct Case
    {
        float range, level, x, y;
    };
    // x = 22 + range * (319 - 44), y = 22 + (1 - level) * (252 - 44)
    const Case cases[] = {
        { 0.0f, 0.0f, 22.0f, 230.0f }, { 1.0f, 1.0f, 297.0f, 22.0f }, { 0.0f, 1.0f, 22.0f, 22.0f },
        { 1.0f, 0.0f, 297.0f, 230.0f }, { 0.4f, 0.3f, 132.0f, 167.6f }, { 0.5f, 0.5f, 159.5f, 126.0f },
    };
    for (const auto& c : cases)
    {
        place (c.range, c.level);
        // For range 0.4 and level 0.3 the centre is x = 22 + 0.4 * 275 = 132 and y = 22 + 0.7 *
        // 208 = 167.6. Level counts upwards while y counts downwards, hence the 1 - level.
        EXPECT_NEAR (centre().x, c.x, 1e-4f) << c.range << ", " << c.level;
        EXPECT_NEAR (centre().y, c.y, 1e-4f) << c.range << ", " << c.level;
        const auto square = pad.getHandleBounds();
        EXPECT_NEAR (square.getX(), c.x - 22.0f, 1e-4f);
        EXPECT_NEAR (square.getY(), c.y - 22.0f, 1e-4f);
        EXPECT_EQ (square.getWidth(), 44.0f);
        EXPECT_EQ (square.getHeight(), 44.0f);
        EXPECT_FLOAT_EQ (pad.getValueFor (2), c.range);
        EXPECT_FLOAT_EQ (pad.getValueFor (0), c.level);
    }
    EXPECT_FLOAT_EQ (pad.getValueFor (1), 0.0f); // an index the pad does not stand for
}

TEST_F (PadFixture, APressOutsideTheHandleDoesNothing)
{
    place (0.4f, 0.3f); // handle 110..154 across, 145.6..189.6 down
    for (const auto& p : { juce::Point<float> (10, 10), { 154.0f, 160.0f }, { 120.0f, 189.6f }, { 109.9f, 160.0f } })
    {
        pressAt (pad, p);
        // The drag must be ignored as well: a press that missed the handle may not pick it up
        // later, even when the mouse then moves across it.
        dragTo (pad, p + juce::Point<float> (30, -30));
        releaseAt (pad, p + juce::Point<float> (30, -30));
        EXPECT_TRUE (callback.calls.empty()) << p.toString();
        EXPECT_FLOAT_EQ (pad.getValueFor (2), 0.4f);
        EXPECT_FLOAT_EQ (pad.getValueFor (0), 0.3f);
    }
    // The left and top edges belong to the handle.
    pressAt (pad, { 110.0f, 145.6f });
    // Together with the points above this fixes the hit area as half open: x 110 and y 145.6 are
    // inside, x 154 and y 189.6 are already outside.
    EXPECT_TRUE (pad.isDragging());
    releaseAt (pad, { 110.0f, 145.6f });
}

// Motion is divided by the pad's full size, not by the handle's travel, so the handle lags
// slightly behind the mouse: 10 pixels to the right add 10 / 319 = 0.0313 to the value, which
// moves the centre by 0.0313 * 275, about 8.6 pixels.
TEST_F (PadFixture, ADragMovesBothValuesByTheMotionOverThePadsSize)
{
    struct Case
    {
        float range, level;
        float dx, dy;
        bool alt;
        float expectedRange, expectedLevel;
    };
    // The last row overshoots at both ends: 0.98 + 30 / 319 = 1.074 is held at 1, and 0.01 - 30 /
    // 252 = -0.109 is held at 0.
    const Case cases[] = {
        { 0.4f, 0.3f, 10, -10, false, 0.4f + 10.0f / 319.0f, 0.3f + 10.0f / 252.0f },   // right and up
        { 0.4f, 0.3f, 10, -10, true, 0.4f + 1.0f / 319.0f, 0.3f + 1.0f / 252.0f },      // a tenth with Alt
        { 0.4f, 0.3f, -20, 30, false, 0.4f - 20.0f / 319.0f, 0.3f - 30.0f / 252.0f },   // left and down
        { 0.98f, 0.01f, 30, 30, false, 1.0f, 0.0f },                                    // clamped
    };
    for (const auto& c : cases)
    {
        place (c.range, c.level);
        // One callback serves all rows, so calls and values of the row before must go, or the
        // exact comparisons further down would see them too.
        callback.clear();
        const auto from = centre();
        const auto to = from + juce::Point<float> (c.dx, c.dy);
        pressAt (pad, from);
        dragTo (pad, to, c.alt ? alt : juce::ModifierKeys());
        EXPECT_NEAR (pad.getValueFor (2), c.expectedRange, 1e-6f) << c.dx << ", " << c.dy;
        EXPECT_NEAR (pad.getValueFor (0), c.expectedLevel, 1e-6f) << c.dx << ", " << c.dy;
        releaseAt (pad, to);

        // One drag opens both gestures before either value changes and closes them only after both
        // have changed, so the host sees a single movement of two parameters. Within each step the
        // horizontal parameter comes first.
        const std::vector<std::string> order { "beginGesture 2", "mousePressed 2", "beginGesture 0", "mousePressed 0",
                                               "valueChanged 2", "valueChanged 0",
                                               "mouseReleased 2", "endGesture 2", "mouseReleased 0", "endGesture 0" };
        EXPECT_EQ (callback.calls, order);
        // The count has to be right before the two entries are indexed; entry 0 belongs to
        // parameter 2 and entry 1 to parameter 0, as in the call order above.
        ASSERT_EQ (callback.reportedValues.size(), 2u);
        EXPECT_FLOAT_EQ (callback.reportedValues[0], pad.getValueFor (2));
        EXPECT_FLOAT_EQ (callback.reportedValues[1], pad.getValueFor (0));
        EXPECT_EQ (callback.lastPressCentre, juce::Point<float>());
        EXPECT_FALSE (pad.isDragging());
    }
}

TEST_F (PadFixture, ThePullReportsWhetherEitherValueMoved)
{
    callback.values[2] = 0.4f;
    callback.values[0] = 0.3f;
    place (0.4f, 0.3f);
    // The second argument asks for changes to be reported back. Even when it is true, equal values
    // give a false result and no calls.
    EXPECT_FALSE (updateFromCallback (pad, true));
    EXPECT_TRUE (callback.calls.empty());

    callback.values[0] = 0.6f;
    // With reporting off the pad still takes the new value and returns true, but the callback
    // hears nothing.
    EXPECT_TRUE (updateFromCallback (pad, false));
    EXPECT_FLOAT_EQ (pad.getValueFor (0), 0.6f);
    EXPECT_TRUE (callback.calls.empty());

    callback.values[2] = 0.9f;
    // Only parameter 2 moved, yet both are reported, parameter 0 with the 0.6 it took in the
    // silent pull before.
    EXPECT_TRUE (updateFromCallback (pad, true));
    EXPECT_EQ (callback.calls, (std::vector<std::string> { "valueChanged 2", "valueChanged 0" }));
    EXPECT_EQ (callback.reportedValues, (std::vector<float> { 0.9f, 0.6f }));
    // The previous pull left pad and callback equal, so a repeat finds nothing to do.
    EXPECT_FALSE (updateFromCallback (pad, true));
}

TEST_F (PadFixture, PaintsTheCornersOfTheTravelAndTheHandle)
{
    // Range 0 and level 1 put the centre at (22, 22), on the top-left corner of the travel. The
    // handle image covers that corner's mark, so the probes below look at the other three corners
    // only.
    place (0.0f, 1.0f); // handle in the top-left corner: 0..44
    const auto image = paintOnly (pad, juce::Colours::black);
    const auto mark = XYPad::markColour();
    // The travel's right and bottom edges are exclusive: its last column is 296 and its last row
    // 229. A mark of 8 pixels therefore covers x 289 to 296 and stops before 288, and y 222 to 229
    // and stops before 221. The probes at (150, 22) and (22, 120) show that the edges are not
    // drawn in full.
    struct Probe
    {
        int x, y;
        bool marked;
    };
    // Travel rectangle (22, 22) to (297, 230); each corner mark 8 pixels along both edges.
    const Probe probes[] = {
        { 296, 22, true },  { 289, 22, true },  { 288, 22, false }, { 296, 29, true }, { 296, 30, false },
        { 22, 229, true },  { 29, 229, true },  { 30, 229, false }, { 22, 222, true }, { 22, 221, false },
        { 296, 229, true }, { 289, 229, true }, { 296, 222, true }, { 150, 22, false }, { 22, 120, false },
    };
    for (const auto& p : probes)
        EXPECT_EQ (image.getPixelAt (p.x, p.y) == mark, p.marked) << p.x << ", " << p.y;
    EXPECT_EQ (image.getPixelAt (30, 30), juce::Colours::orange); // the handle image over its square
    // This point is outside the handle's square, which ends at 44, and away from every mark, so
    // the background must show through.
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colours::black);
}

TEST_F (EditorFixture, DraggingThePadToItsTopRightCornerSetsBothToFull)
{
    HostRecorder host (processor);
    auto& pad = editor->getPad();
    const auto from = pad.getHandleCentre();
    ts::pressAt (pad, from);
    EXPECT_TRUE (editor->getChangeView().isActive);
    // From the defaults 0.4 and 0.3 the motion would give 0.4 + 400 / 319 = 1.65 and 0.3 + 400 /
    // 252 = 1.89, so both values end held at 1.
    ts::dragTo (pad, from + juce::Point<float> (400, -400));
    ts::releaseAt (pad, from + juce::Point<float> (400, -400));

    EXPECT_FLOAT_EQ (value (rangeIndex), 1.0f);
    EXPECT_FLOAT_EQ (value (levelIndex), 1.0f);
    EXPECT_EQ (editor->getChangeView().getText(), juce::String ("RANGE: 100%  LEVEL: 100%"));
    // The read-out is centred over the pad: the pad's middle is 80 + 319 / 2 = 239.5, and half of
    // 134 less gives 172 in whole pixels. Its lower edge, 27, stays above the pad's top at 34.
    EXPECT_EQ (editor->getChangeView().getBounds(), juce::Rectangle<int> (172, 11, 134, 16));
    EXPECT_FALSE (editor->getChangeView().isActive);
    // Two gestures are open at once here, which is allowed because they belong to different
    // parameters; HostRecorder tracks the depth for each parameter separately.
    EXPECT_EQ (host.text(), "b2 b0 v2 v0 e2 e0");
    EXPECT_TRUE (host.gesturesWellFormed());
}

//==============================================================================
// The output knob, the selector and the bypass

TEST_F (EditorFixture, PressingTheKnobShowsItsDecibelsAboveIt)
{
    auto& knob = editor->getOutputKnob();
    auto& view = editor->getChangeView();
    ts::pressAt (knob, { 16, 16 });
    // The press alone fills the read-out, before any motion. The untouched gain is at its default
    // 1.0, the top of its range, which reads as 0 dB.
    EXPECT_EQ (view.getText(), juce::String ("0.00 dB"));
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (436, 275, 42, 16));
    EXPECT_TRUE (view.isActive);
    // The fade advances with each update, which the test calls in place of the timer; thirteen
    // calls must be enough to reach full opacity.
    for (int tick = 0; tick < 13; ++tick)
        editor->update();
    EXPECT_FLOAT_EQ (view.getFadeAlpha(), 1.0f);

    ts::dragTo (knob, { 16, 6 });
    // Dragging up cannot raise a knob that already stands at 1.0, so this checks where the text
    // comes from, the processor's own wording, and not a new number.
    EXPECT_EQ (view.getText(), processor.getParameterValueText (outputGainIndex));
    ts::releaseAt (knob, { 16, 6 });
    EXPECT_FALSE (view.isActive);
    editor->update();
    // Release only starts the fade-out: the view turns inactive at once, but its alpha drops with
    // the updates that follow.
    EXPECT_LT (view.getFadeAlpha(), 1.0f);
}

TEST_F (EditorFixture, TheKnobMovesByDragAndWheelInsideGestures)
{
    HostRecorder host (processor);
    auto& knob = editor->getOutputKnob();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        float expected;
        const char* heard;
    };
    // Alt divides the drag by ten, and the wheel moves the value by 0.2 per unit, so 0.1 gives
    // 0.02. In the last row the plain press and release open and close a gesture without a value,
    // and the double-click then returns to the default 1.0 in a gesture of its own.
    const Step steps[] = {
        // 10 px up on a 32-high knob: 10 * 0.45 / 60
        { "drag", [&] { ts::pressAt (knob, { 16, 20 }); ts::dragTo (knob, { 16, 10 }); ts::releaseAt (knob, { 16, 10 }); },
          0.5f + 0.075f, "b3 v3 e3" },
        { "drag with Alt", [&] { ts::pressAt (knob, { 16, 20 }); ts::dragTo (knob, { 16, 10 }, ts::alt); ts::releaseAt (knob, { 16, 10 }); },
          0.5f + 0.0075f, "b3 v3 e3" },
        { "wheel", [&] { ts::wheel (knob, 0.1f); }, 0.5f + 0.02f, "b3 v3 e3" },
        { "press, release, double-click", [&] { ts::pressAt (knob, { 16, 16 }); ts::releaseAt (knob, { 16, 16 }); ts::doubleClickAt (knob, { 16, 16 }); },
          1.0f, "b3 e3 b3 v3 e3" },
    };
    for (const auto& step : steps)
    {
        // The order counts: the host value is set, update carries it into the knob so that the
        // drag starts from 0.5, and only then is the recorder cleared. A "v3" left over from this
        // set would lie outside any gesture and fail gesturesWellFormed.
        set (outputGainIndex, 0.5f);
        editor->update();
        host.clear();
        step.act();
        EXPECT_NEAR (value (outputGainIndex), step.expected, 1e-6f) << step.what;
        EXPECT_EQ (host.text(), step.heard) << step.what;
        EXPECT_TRUE (host.gesturesWellFormed()) << step.what;
    }
}

TEST_F (EditorFixture, TheSelectorShowsTheNearestButtonAndReportsEachClickInOneGesture)
{
    auto& selector = editor->getBiteSelector();
    struct Shown
    {
        float bite;
        int button;
    };
    // round(3 v): host Bite 0.5 shows the third button though the processor hears the middle one.
    for (const auto& s : { Shown { 0.5f, 2 }, { 0.3333f, 1 }, { 0.0f, 0 }, { 0.1f, 0 }, { 0.2f, 1 }, { 1.0f, 2 } })
    {
        set (biteIndex, s.bite);
        editor->update();
        // At 1.0 the rule gives 3, one past the last button, and the third is shown. 0.1 gives 0.3
        // and stays on the first button, while 0.2 gives 0.6 and moves on to the second.
        EXPECT_EQ (selector.getSelectedButton(), s.button) << s.bite;
    }

    HostRecorder host (processor);
    struct Click
    {
        int button;
        float value;
    };
    // Button i sends i / 3, so the third one sends 0.6667 and not 1.0; read back, 3 * 0.6667 gives
    // 2 and the same button stays lit. Each click in this list goes to a button that is not
    // selected at that moment, since only those report.
    for (const auto& c : { Click { 0, 0.0f }, { 1, 1.0f / 3.0f }, { 2, 2.0f / 3.0f }, { 0, 0.0f } })
    {
        host.clear();
        auto& button = selector.getButton (c.button);
        ts::pressAt (button, { 5, 18 });
        ts::releaseAt (button, { 5, 18 });
        EXPECT_EQ (host.text(), "b1 v1 e1") << c.button;
        EXPECT_NEAR (value (biteIndex), c.value, 1e-6f) << c.button;
        EXPECT_EQ (selector.getSelectedButton(), c.button);
    }
    // The selected button reports nothing.
    host.clear();
    // Button 0 is still selected from the last click of the loop.
    ts::pressAt (selector.getButton (0), { 5, 18 });
    ts::releaseAt (selector.getButton (0), { 5, 18 });
    EXPECT_TRUE (host.heard.empty());
}

TEST_F (EditorFixture, TheBypassTogglesAndShowsTheHostsValue)
{
    TestImages::add ("bypass_off", juce::Colours::darkgrey, 24, 24);
    TestImages::add ("bypass_on", juce::Colours::aquamarine, 24, 24);
    auto& button = editor->getBypassSwitch();
    HostRecorder host (processor);
    // Switching on writes 0.5 and not 1.0, the lowest value that still shows as lit in the colour
    // checks below.
    for (const float expected : { 0.5f, 0.0f, 0.5f })
    {
        host.clear();
        ts::pressAt (button, { 12, 12 });
        ts::releaseAt (button, { 12, 12 });
        EXPECT_FLOAT_EQ (value (bypassIndex), expected);
        EXPECT_EQ (host.text(), "b4 v4 e4");
    }

    // A host that sets its bypass flag to 1 sees the button lit.
    Editor solid (processor, [] (const char* name)
                  { return TestImages::load (juce::String (name) == "btn_bypass_active" ? "bypass_on" : "bypass_off"); });
    for (const auto& [v, colour] : { std::pair { 1.0f, juce::Colours::aquamarine }, { 0.0f, juce::Colours::darkgrey },
                                     { 0.5f, juce::Colours::aquamarine }, { 0.49f, juce::Colours::darkgrey } })
    {
        set (bypassIndex, v);
        // Setting the parameter does not repaint this second editor by itself: it has to pull the
        // value in first, and it is the one painted, not the fixture's editor.
        solid.update();
        EXPECT_EQ (ts::paintOnly (solid.getBypassSwitch()).getPixelAt (12, 12), colour) << v;
    }
}

//==============================================================================
// The editor as the controls' callback

TEST_F (EditorFixture, GesturesNeverNestAndIndicesOutsideTheTableAreIgnored)
{
    HostRecorder host (processor);
    auto* source = &editor->getOutputKnob();
    // Begins are counted for each parameter and only the outermost pair reaches the host. The
    // second begin raises the depth to 2, the first end lowers it to 1, so the change to 0.3 still
    // falls inside the gesture; the next end closes it and the third is dropped.
    editor->beginGesture (source, 3);
    editor->beginGesture (source, 3);
    editor->valueChanged (source, 3, 0.25f);
    editor->endGesture (source, 3);
    editor->valueChanged (source, 3, 0.3f);
    editor->endGesture (source, 3);
    editor->endGesture (source, 3); // one too many
    EXPECT_EQ (host.text(), "b3 v3 v3 e3");

    host.clear();
    // The table holds indices 0 to 4, so -1 and 5 are the nearest ones outside it. Reads there
    // answer 0 or an empty text, and nothing reaches the host.
    for (int index : { -1, 5, 100 })
    {
        editor->beginGesture (source, index);
        editor->valueChanged (source, index, 0.5f);
        editor->endGesture (source, index);
        EXPECT_FLOAT_EQ (editor->getValue (index), 0.0f) << index;
        EXPECT_FLOAT_EQ (editor->getDefaultValue (index), 0.0f) << index;
        EXPECT_TRUE (editor->getParameterName (index).isEmpty()) << index;
        EXPECT_TRUE (editor->getParameterLabel (index).isEmpty()) << index;
    }
    EXPECT_TRUE (host.heard.empty());

    // Names and defaults come from the parameter table.
    const char* names[] = { "Level", "Bite", "Range", "Output Gain", "Bypass" };
    // Listed by parameter index, like the names. Bite's 0.3333 gives 3 * 0.3333 = 0.9999, which
    // rounds to 1, so the selector starts on its middle button.
    const float defaults[] = { 0.3f, 0.3333f, 0.4f, 1.0f, 0.0f };
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ (editor->getParameterName (i), juce::String (names[i]));
        EXPECT_FLOAT_EQ (editor->getDefaultValue (i), defaults[i]);
    }
}

TEST_F (EditorFixture, ClosingTheEditorMidDragEndsBothGestures)
{
    HostRecorder host (processor);
    auto& pad = editor->getPad();
    ts::pressAt (pad, pad.getHandleCentre());
    ts::dragTo (pad, pad.getHandleCentre() + juce::Point<float> (5, 5));
    // The mouse is never released, so the missing ends must come from the editor's destruction.
    // Otherwise the host would be left with two open gestures.
    editor.reset();
    EXPECT_TRUE (host.gesturesWellFormed());
    // Two begins, two values and two ends; the order of the ends is left open here.
    EXPECT_EQ (host.heard.size(), 6u);
}

TEST_F (EditorFixture, AStateRestoreMovesTheControlsWhenItsMessageArrives)
{
    // Level, Bite, Range, Output Gain, Bypass
    const float restored[] = { 0.8f, 0.7f, 0.15f, 0.25f, 1.0f };
    // The state is built as the raw bytes of five floats in parameter order, 20 bytes without
    // header or names.
    juce::MemoryBlock state;
    for (float v : restored)
        state.append (&v, sizeof v);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    auto& pad = editor->getPad();
    EXPECT_FLOAT_EQ (pad.getValueFor (levelIndex), 0.3f); // nothing moves before the message
    processor.dispatchPendingMessages();                  // no timer tick: the change message alone

    EXPECT_FLOAT_EQ (pad.getValueFor (levelIndex), 0.8f);
    EXPECT_FLOAT_EQ (pad.getValueFor (rangeIndex), 0.15f);
    // Bite 0.7 gives 2.1, which rounds to the third button.
    EXPECT_EQ (editor->getBiteSelector().getSelectedButton(), 2);
    EXPECT_FLOAT_EQ (editor->getOutputKnob().getValue(), 0.25f);
    EXPECT_EQ (editor->getBypassSwitch().getState(), 1);
}

TEST_F (EditorFixture, TwoEditorsShareOneSetOfFonts)
{
    namespace kit = harvelin::callback_widgets;
    auto* fonts = kit::SharedFonts::get();
    ASSERT_NE (fonts, nullptr);
    EXPECT_TRUE (fonts->font0.getTypefaceName().containsIgnoreCase ("Roboto")) << fonts->font0.getTypefaceName();
    // Looking the fonts up with get does not count as a use; the one user is the fixture's editor.
    EXPECT_EQ (kit::SharedFonts::getUserCount(), 1);
    {
        Editor second (processor, &artworkAtScale1);
        EXPECT_EQ (kit::SharedFonts::get(), fonts);
        EXPECT_EQ (kit::SharedFonts::getUserCount(), 2);
        EXPECT_TRUE (second.getVersionLabel().getFont().getTypefaceName().containsIgnoreCase ("Roboto"));
    }
    // The second editor is gone, but the first still holds the set, so the same object must
    // survive.
    EXPECT_EQ (kit::SharedFonts::get(), fonts);
    editor.reset();
    // The last user releases the set, so the pointer kept in fonts is no longer valid from here on
    // and must not be read.
    EXPECT_EQ (kit::SharedFonts::get(), nullptr);
}

TEST (TobrakEditorWithoutImages, OpensPaintsAndClosesWithWorkingControls)
{
    TobrakAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    // The second round opens a new editor on the same processor after the first one closed.
    for (int round = 0; round < 2; ++round)
    {
        auto editor = std::make_unique<Editor> (processor, &artworkWithoutMainDisplay);
        EXPECT_FALSE (editor->getOutputKnob().getImage().isValid());
        EXPECT_FALSE (editor->getPad().getHandleImage().isValid());
        for (const auto& painted : editor->getPaintedImages())
            EXPECT_FALSE (painted.image.isValid()) << painted.name;

        const auto image = ts::paintWithChildren (*editor);
        EXPECT_EQ (image.getPixelAt (150, 20), juce::Colour (0xff5c5c5cu));
        EXPECT_EQ (image.getPixelAt (150, 330), juce::Colour (0xff434343u));
        // This time the children are painted: (40, 100) lies in the spectrum but left of the pad,
        // which starts at x 80, so the grey is the spectrum's background.
        EXPECT_EQ (image.getPixelAt (40, 100), juce::Colour (0xff3e3e3eu));

        const float range = processor.getParameterAt (rangeIndex).getValue();
        auto& pad = editor->getPad();
        ts::pressAt (pad, pad.getHandleCentre());
        ts::dragTo (pad, pad.getHandleCentre() + juce::Point<float> (-32.0f, 0));
        // The handle moved only 32 * 275 / 319, about 27.6 pixels, so this release is not quite
        // where the drag ended. The value checked next shows that the release itself changes
        // nothing.
        ts::releaseAt (pad, pad.getHandleCentre());
        EXPECT_NEAR (processor.getParameterAt (rangeIndex).getValue(), range - 32.0f / 319.0f, 1e-6f);

        const float bypass = processor.getParameterAt (bypassIndex).getValue();
        ts::pressAt (editor->getBypassSwitch(), { 3, 3 });
        ts::releaseAt (editor->getBypassSwitch(), { 3, 3 });
        EXPECT_NE (processor.getParameterAt (bypassIndex).getValue(), bypass);

        ts::wheel (editor->getOutputKnob(), -0.5f);
        // The wheel takes 0.5 * 0.2 = 0.1 off the default 1.0.
        EXPECT_FLOAT_EQ (processor.getParameterAt (outputGainIndex).getValue(), 0.9f);
        ts::pressAt (editor->getBiteSelector().getButton (2), { 3, 3 });
        // y 3 is above the image, which starts at y 11, so the whole 37-pixel height of the button
        // takes clicks.
        ts::releaseAt (editor->getBiteSelector().getButton (2), { 3, 3 });
        EXPECT_NEAR (processor.getParameterAt (biteIndex).getValue(), 2.0f / 3.0f, 1e-6f);
        editor.reset();
        // The next round needs the defaults back: with the gain left at 0.9 the wheel would end at
        // 0.8, and a click on the button already selected would report nothing.
        for (int i = 0; i < numParameters; ++i)
            processor.getParameterAt (i).setValueNotifyingHost (defaultNormalisedValue (i));
    }
}
} // namespace
} // namespace tobrak::test
