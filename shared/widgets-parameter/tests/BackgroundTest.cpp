// The pre-rendered background: label placement, the canvas's pixel operations, and what a
// render puts into the canvas.
#include <HVBackground.h>

#include <ComponentTestEvents.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace harvelin::parameter_widgets;

namespace
{
using harvelin::testsupport::solidImage;

struct ElementControl : juce::Component, HVBackgroundElement
{
};

struct Layer : juce::Component, HVBackgroundLayer
{
};

// Both a layer and an element: render draws its own image but not the elements inside it.
struct LayerElement : juce::Component, HVBackgroundLayer, HVBackgroundElement
{
};

// The pixel as 0xAARRGGBB with the colour channels not premultiplied, so expected values can be
// written as plain colours.
juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}
} // namespace

// Checks each placement code against a box worked out by hand from the control's size, the text
// width and the label height.
TEST (HVBackground, LabelBoxFollowsThePlacementTable)
{
    HVBackgroundElement element;
    HVLabelStyle style (juce::Colours::white, 20.0f, juce::Font());
    element.setBackgroundContent ({}, "Gain", style);

    // Measured with the style's own font, so the expected boxes hold whatever typeface the machine
    // supplies.
    const auto tw = style.font.getStringWidthFloat ("Gain");
    // The style is built with 20 and its box is expected to be 25 high, a factor of 1.25.
    const float w = 80.0f, h = 60.0f, lh = 25.0f;
    const juce::Rectangle<float> bounds (300.0f, 200.0f, w, h); // its position is not used

    struct Case
    {
        int placement;
        float x, y;
        juce::Justification justification;
    };

    // With these sizes, placement 1 puts the box at x 80, y 60 / 2 - 25 / 2 = 17.5. Code 8 centres
    // the box on the control, while the unknown codes 9 and -1 leave it at the origin and centre
    // only the text.
    const Case cases[] = {
        { 0, w / 2 - tw / 2, -lh, juce::Justification::centredBottom },
        { 1, w, h / 2 - lh / 2, juce::Justification::centredLeft },
        { 2, w / 2 - tw / 2, h, juce::Justification::centredTop },
        { 3, -tw, h / 2 - lh / 2, juce::Justification::centredRight },
        { 4, 0.0f, -lh, juce::Justification::bottomLeft },
        { 5, w - tw, -lh, juce::Justification::bottomRight },
        { 6, 0.0f, h, juce::Justification::topLeft },
        { 7, w - tw, h, juce::Justification::topRight },
        { 8, w / 2 - tw / 2, h / 2 - lh / 2, juce::Justification::centred },
        { 9, 0.0f, 0.0f, juce::Justification::centred },
        { -1, 0.0f, 0.0f, juce::Justification::centred },
    };

    for (const auto& c : cases)
    {
        style.placement = c.placement;
        // Handed over again in each round so that the element lays out with the new placement.
        element.setBackgroundContent ({}, "Gain", style);
        // The second argument is where the control's top left corner lies in the drawing; the
        // table's positions are relative to it.
        const auto box = element.getLabelBounds (bounds, { 10.0f, 20.0f });
        EXPECT_FLOAT_EQ (box.getX(), 10.0f + c.x) << c.placement;
        EXPECT_FLOAT_EQ (box.getY(), 20.0f + c.y) << c.placement;
        EXPECT_FLOAT_EQ (box.getWidth(), tw) << c.placement;
        EXPECT_FLOAT_EQ (box.getHeight(), lh) << c.placement;
        EXPECT_EQ (HVBackgroundElement::justificationFor (c.placement).getFlags(), c.justification.getFlags()) << c.placement;
    }

    // The label offset is added after the placement: y becomes 17.5 - 2 = 15.5.
    style.placement = 3;
    style.labelOffset = { 3.0f, -2.0f };
    element.setBackgroundContent ({}, "Gain", style);
    EXPECT_FLOAT_EQ (element.getLabelBounds (bounds, {}).getX(), -tw + 3.0f);
    EXPECT_FLOAT_EQ (element.getLabelBounds (bounds, {}).getY(), h / 2 - lh / 2 - 2.0f);
}

TEST (HVBackground, EmptyLabelHasAnEmptyBoxAndDrawsNothing)
{
    HVBackgroundElement element;
    // Without a label the result is the default rectangle, not an empty one moved to (7, 9).
    EXPECT_EQ (element.getLabelBounds ({ 5.0f, 5.0f, 40.0f, 40.0f }, { 7.0f, 9.0f }), juce::Rectangle<float>());

    // Starts fully transparent, so a single drawn pixel would show up as a value other than 0.
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (image);
    element.drawLabelText (g, { 0.0f, 0.0f, 40.0f, 40.0f }, { 10.0f, 10.0f });
    element.drawElementImage (g, { 0.0f, 0.0f, 40.0f, 40.0f }, { 10.0f, 10.0f });

    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (argbAt (image, x, y), 0u);
}

TEST (HVBackground, ElementImageIsCentredAtItsOwnSizeAndMovedByItsOffset)
{
    HVBackgroundElement element;
    element.setElementImage (solidImage (juce::Colours::red, 10, 6));
    // The size is the image's own pixel count; it is not scaled to fit the control.
    EXPECT_EQ (element.getDrawnImageWidth(), 10.0f);
    element.setImageOffset ({ 5.0f, -3.0f });

    juce::Image image (juce::Image::ARGB, 80, 80, true);
    {
        juce::Graphics g (image);
        // The position 500, 500 lies far outside the 80 x 80 image, so nothing would appear if it
        // were used in place of the origin (20, 10).
        element.drawElementImage (g, { 500.0f, 500.0f, 40.0f, 40.0f }, { 20.0f, 10.0f });
    }

    // Centred in (20, 10, 40, 40): (35, 27) to (45, 33), then moved by (5, -3).
    EXPECT_EQ (argbAt (image, 40, 24), 0xffff0000u);
    // The moved image covers x 40 to 49 and y 24 to 29. This is its last pixel, and the four
    // checks after it lie one pixel beyond the left, right, top and bottom edges.
    EXPECT_EQ (argbAt (image, 49, 29), 0xffff0000u);
    EXPECT_EQ (argbAt (image, 39, 24), 0u);
    EXPECT_EQ (argbAt (image, 50, 24), 0u);
    EXPECT_EQ (argbAt (image, 45, 23), 0u);
    EXPECT_EQ (argbAt (image, 45, 30), 0u);

    // Replacing the image with a null one must bring the drawn size back to 0.
    element.setElementImage ({});
    EXPECT_EQ (element.getDrawnImageWidth(), 0.0f);
    EXPECT_EQ (element.getDrawnImageHeight(), 0.0f);
}

TEST (HVBackground, CanvasFadesAndPremultipliesPerChannel)
{
    HVDynamicImage canvas (4, 3, nullptr);
    EXPECT_EQ (canvas.getPixel (2, 1), 0u); // cleared at creation

    canvas.setPixel (1, 1, 0x05020000u); // alpha 5, red 2
    canvas.setPixel (2, 1, 0x80402010u);
    // Takes 10 from alpha and 3 from each colour channel, stopping at 0. The first pixel would go
    // negative and becomes 0; the second goes from 80 40 20 10 to 76 3d 1d 0d in hex.
    canvas.fade (10, 3);
    EXPECT_EQ (canvas.getPixel (1, 1), 0u);
    EXPECT_EQ (canvas.getPixel (2, 1), 0x763d1d0du);

    canvas.setColour (0x80ff0000u);
    EXPECT_EQ (canvas.getColour(), 0x80ff0000u);
    EXPECT_EQ (canvas.getPremultipliedColour() >> 24, 128u);
    // Full red at alpha 128 premultiplies to 255 * 128 / 255 = 128; the tolerance of 1 leaves room
    // for the rounding method.
    EXPECT_NEAR (static_cast<int> ((canvas.getPremultipliedColour() >> 16) & 0xff), 128, 1);
    EXPECT_EQ (canvas.getPremultipliedColour() & 0xffff, 0u);

    // Writes outside the image land on its nearest edge pixel.
    canvas.setPixel (-5, 100);
    // Column -5 becomes 0 and row 100 becomes 2, the last of three. The call without a colour
    // stores the current one in premultiplied form.
    EXPECT_EQ (canvas.getPixel (0, 2), canvas.getPremultipliedColour());
    // The image shares the canvas's pixels, so a direct write is visible through it.
    EXPECT_EQ (canvas.getImage().getPixelAt (0, 2).getAlpha(), 128);

    canvas.clear();
    EXPECT_EQ (canvas.getPixel (0, 2), 0u);
    EXPECT_EQ (canvas.getPixel (2, 1), 0u);
}

TEST (HVBackground, PixelWritesGoThroughTheFilter)
{
    struct KeepBrighter : HVPixelFilter
    {
        // Compares whole 32-bit values, which orders these greys by brightness because their alpha
        // is equal.
        void apply (juce::uint32* pixel, juce::uint32 colour) override { *pixel = std::max (*pixel, colour); }
    };

    HVDynamicImage canvas (2, 2, new KeepBrighter());
    canvas.setPixel (0, 0, 0xff808080u);
    canvas.setPixel (0, 0, 0xff101010u);
    // The darker second write went through the filter and lost against the stored pixel; plain
    // storing would have left 0xff101010.
    EXPECT_EQ (canvas.getPixel (0, 0), 0xff808080u);

    canvas.setPixelFilter (nullptr); // falls back to storing
    canvas.setPixel (0, 0, 0xff101010u);
    EXPECT_EQ (canvas.getPixel (0, 0), 0xff101010u);
}

// Builds a small component tree in which each control stands for one rule of the walk, renders it,
// and probes one canvas pixel per rule. Canvas positions are twice the editor positions.
TEST (HVBackground, RenderDrawsFillImageEditorDrawingAndVisibleElementsAtDoubleSize)
{
    struct Editor : HVBackground::Delegate
    {
        void paintBackground (juce::Graphics& g, float width, float height) override
        {
            // Recorded to show that the delegate is told the editor's size, not the doubled canvas
            // size.
            size = { width, height };
            g.setColour (juce::Colours::blue);
            g.fillRect (0.0f, 0.0f, 5.0f, 5.0f); // editor coordinates: 10 x 10 canvas pixels
        }
        juce::Point<float> size;
    } editor;

    juce::Component root, content;
    // The elements sit one level further down, in content, so finding them at all requires the
    // walk to go through a component that is not an element.
    root.setBounds (0, 0, 100, 60);
    content.setBounds (0, 0, 100, 60);
    root.addAndMakeVisible (content);

    ElementControl shown, hidden, insideHidden, insideLayer, inPlain;
    LayerElement layer;
    juce::Component plain;
    const auto red = solidImage (juce::Colours::red, 20, 20); // canvas pixels: a 10 x 10 control

    for (auto* c : { &shown, &hidden, &insideHidden, &insideLayer, &inPlain })
        c->setElementImage (red);
    // A different colour from the red child beneath it, so the probe can tell which of the two was
    // drawn last.
    layer.setElementImage (solidImage (juce::Colours::yellow, 20, 20));

    shown.setBounds (10, 10, 10, 10);
    hidden.setBounds (30, 10, 10, 10);
    insideHidden.setBounds (0, 0, 10, 10);   // at (30, 10) through its parent
    layer.setBounds (50, 10, 10, 10);
    insideLayer.setBounds (0, 0, 10, 10);    // at (50, 10), under the layer's own image
    plain.setBounds (70, 30, 20, 20);
    inPlain.setBounds (5, 5, 10, 10);        // at (75, 35)

    content.addAndMakeVisible (shown);
    // Added without being made visible. Its child is visible by its own flag, so only the hidden
    // parent can keep it out of the render.
    content.addChildComponent (hidden);
    hidden.addAndMakeVisible (insideHidden);
    content.addAndMakeVisible (layer);
    layer.addAndMakeVisible (insideLayer);
    content.addAndMakeVisible (plain);
    plain.addAndMakeVisible (inPlain);

    HVBackground background;
    background.delegate = &editor;
    background.fillColour = juce::Colours::black;
    // Far smaller than the 200 x 120 canvas, so finding green at distant probes shows that it is
    // stretched over the whole area.
    background.backgroundImage = solidImage (juce::Colours::green, 4, 4);
    background.render (root, 100.0f, 60.0f);

    ASSERT_NE (background.canvas, nullptr);
    const auto& canvas = background.renderedImage;
    ASSERT_EQ (canvas.getWidth(), 200);
    ASSERT_EQ (canvas.getHeight(), 120);
    EXPECT_EQ (editor.size, juce::Point<float> (100.0f, 60.0f));

    EXPECT_EQ (argbAt (canvas, 5, 5), 0xff0000ffu);         // the editor's own drawing
    EXPECT_EQ (argbAt (canvas, 150, 5), 0xff008000u);       // the background image over the fill
    EXPECT_EQ (argbAt (canvas, 25, 25), 0xffff0000u);       // a visible element
    // One pixel left of the visible element, which starts at canvas x 20: its image does not spill
    // over its bounds.
    EXPECT_EQ (argbAt (canvas, 19, 25), 0xff008000u);
    EXPECT_EQ (argbAt (canvas, 70, 30), 0xff008000u);       // hidden, and its child too
    EXPECT_EQ (argbAt (canvas, 110, 30), 0xffffff00u);      // the layer's own image, not its child's
    // The offsets of nested parents add up: (70 + 5, 30 + 5) is (75, 35), or (150, 70) on the
    // canvas, and the element reaches to (170, 90).
    EXPECT_EQ (argbAt (canvas, 160, 80), 0xffff0000u);      // below a plain component
    EXPECT_EQ (background.canvas->getPixel (25, 25), 0xffff0000u);

    // A second render replaces the canvas; what is hidden now is gone.
    shown.setVisible (false);
    background.render (root, 100.0f, 60.0f);
    EXPECT_EQ (argbAt (background.renderedImage, 25, 25), 0xff008000u);
}

TEST (HVBackground, LabelsAreDrawnIntoTheirBoxOnly)
{
    juce::Component root;
    ElementControl control;
    control.setBounds (20, 10, 30, 20);
    root.addAndMakeVisible (control);

    HVLabelStyle style (juce::Colours::white, 16.0f, juce::Font());
    style.placement = 2;
    control.setBackgroundContent ({}, "MIX", style);

    HVBackground background;
    background.fillColour = juce::Colours::black;
    background.render (root, 80.0f, 60.0f);

    // Rebuilt in canvas pixels: the 30 x 20 control at (20, 10) becomes 60 x 40 at (40, 20), so a
    // label below it starts at y 60.
    const auto box = control.getLabelBounds ({ 0.0f, 0.0f, 60.0f, 40.0f }, { 40.0f, 20.0f }).getSmallestIntegerContainer();
    int lit = 0, litOutside = 0;

    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            // The fill is opaque black and the control has no image, so any other colour must come
            // from the label's text.
            const bool on = argbAt (background.renderedImage, x, y) != 0xff000000u;
            (box.expanded (1).contains (x, y) ? lit : litOutside) += on ? 1 : 0;
        }

    // Proves that text was drawn at all, since an empty render would also pass the check outside
    // the box. The limit is low because the glyph shapes depend on the font.
    EXPECT_GT (lit, 10);
    EXPECT_EQ (litOutside, 0);
}

TEST (HVBackground, DrawShowsTheFallbackUntilTheFirstRender)
{
    HVBackground background;
    background.fallbackImage = solidImage (juce::Colours::orange, 2, 2);
    juce::Image target (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (target);
        background.draw (g, { 0.0f, 0.0f, 10.0f, 10.0f });
    }
    // Nothing has been rendered yet, so the 2 x 2 fallback is stretched over the target.
    EXPECT_EQ (argbAt (target, 5, 5), juce::Colours::orange.getARGB());

    juce::Component root;
    background.fillColour = juce::Colours::navy;
    background.render (root, 5.0f, 5.0f);
    {
        juce::Graphics g (target);
        background.draw (g, { 0.0f, 0.0f, 10.0f, 10.0f });
    }
    // The same target still held the fallback's orange, so navy here means the rendered canvas has
    // taken over.
    EXPECT_EQ (argbAt (target, 5, 5), juce::Colours::navy.getARGB());

    // Sizes that are not a number or are negative must still give a usable canvas; the width falls
    // back to one pixel.
    background.render (root, std::numeric_limits<float>::quiet_NaN(), -3.0f);
    EXPECT_EQ (background.renderedImage.getWidth(), 1);
}

TEST (HVBackground, DrawShowsTheSamePixelsAsStretchingTheCanvasDirectly)
{
    // A canvas with detail at every pixel, so that any difference in the stretch shows.
    juce::Image pattern (juce::Image::ARGB, 64, 40, true);
    // Red follows x (up to 252), green follows y (up to 234) and blue their product modulo 256, so
    // neighbouring pixels differ. Alpha stays at 255.
    for (int y = 0; y < pattern.getHeight(); ++y)
        for (int x = 0; x < pattern.getWidth(); ++x)
            pattern.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 6), (juce::uint8) ((x * y) % 256), (juce::uint8) 255));

    juce::Component root;
    HVBackground background;
    background.fillColour = juce::Colours::black;
    background.backgroundImage = pattern;
    background.render (root, 50.0f, 30.0f);

    // Draws the same area twice, once through the background and once by stretching the canvas
    // directly as the reference, and counts the pixels that differ.
    const auto differingPixels = [&] (juce::Rectangle<float> area)
    {
        juce::Image drawn (juce::Image::ARGB, 120, 80, true), direct (juce::Image::ARGB, 120, 80, true);
        {
            juce::Graphics g (drawn);
            background.draw (g, area);
        }
        {
            juce::Graphics g (direct);
            g.drawImage (background.renderedImage, area, juce::RectanglePlacement::stretchToFit);
        }
        int differing = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                differing += drawn.getPixelAt (x, y) != direct.getPixelAt (x, y) ? 1 : 0;
        return differing;
    };

    // The editor's size, the same again (the kept picture), another size and place, and after a
    // new render (a new canvas).
    EXPECT_EQ (differingPixels ({ 0.0f, 0.0f, 50.0f, 30.0f }), 0);
    EXPECT_EQ (differingPixels ({ 0.0f, 0.0f, 50.0f, 30.0f }), 0);
    // At 100 x 60 the canvas is shown at its own size, whereas the calls above halve it, so both a
    // reduced and an unreduced picture are compared.
    EXPECT_EQ (differingPixels ({ 7.0f, 3.0f, 100.0f, 60.0f }), 0);
    background.fillColour = juce::Colours::white;
    background.backgroundImage = {};
    background.render (root, 50.0f, 30.0f);
    // The same area as before the second render, so a picture kept from the old canvas would show
    // up as a difference.
    EXPECT_EQ (differingPixels ({ 7.0f, 3.0f, 100.0f, 60.0f }), 0);
}
