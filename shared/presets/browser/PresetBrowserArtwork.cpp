/*
 * Draws the browser's button images, captions, trash icon and window frame in code, and supplies
 * its two typefaces. The button functions only choose width, colours, icon and label; plateButton
 * turns these into the three button states through drawPlate, which calls drawIcon and labelFont.
 * No result is kept between calls, so each call renders its images anew and a caller should hold
 * on to what it gets. Sizes here are pixels, not the units in which components are laid out.
 */
#include "PresetBrowserArtwork.h"

#if HARVELIN_PRESET_BROWSER_FONTS
 #include "PresetBrowserFonts.h"
#endif

namespace harvelin::presets::PresetBrowserArtwork
{
namespace
{
    const juce::Colour white { 0xffffffffu };
    const juce::Colour grey { 120, 120, 120 };
    const juce::Colour captionGrey { 187, 187, 187 };

    // The symbol at a plate's left end; with none the label is centred over the whole plate.
    enum class Icon
    {
        none,
        plus,
        check,
        import,
        exportArrow
    };

    juce::Font labelFont (float height)
    {
        // A font made from a typeface alone has a default height, so the wanted one is set
        // afterwards.
        juce::Font font (semiBoldTypeface());
        font.setHeight (height);
        return font;
    }

    // Strokes the icon around the centre of box. All points are offsets in r, half the box width,
    // so the shape scales with the box while the line stays 3 pixels thick; box is expected to be
    // square, as its height is used only to find the centre.
    void drawIcon (juce::Graphics& g, Icon icon, juce::Rectangle<float> box, juce::Colour colour)
    {
        if (icon == Icon::none)
            return;

        const auto stroke = juce::PathStrokeType (3.0f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded);
        juce::Path path;
        const auto c = box.getCentre();
        const auto r = box.getWidth() * 0.5f;

        switch (icon)
        {
            case Icon::plus:
                path.startNewSubPath (c.x - r, c.y);
                path.lineTo (c.x + r, c.y);
                path.startNewSubPath (c.x, c.y - r);
                path.lineTo (c.x, c.y + r);
                break;
            case Icon::check:
                path.startNewSubPath (c.x - r, c.y);
                // The low corner of the tick lies left of the centre, which makes the left arm the
                // short one.
                path.lineTo (c.x - r * 0.3f, c.y + r * 0.7f);
                path.lineTo (c.x + r, c.y - r * 0.7f);
                break;
            case Icon::import: // an arrow down into a tray
                path.startNewSubPath (c.x, c.y - r);
                path.lineTo (c.x, c.y + r * 0.3f);
                path.startNewSubPath (c.x - r * 0.5f, c.y - r * 0.2f);
                // The shaft ends level with the tray's rim and short of its floor: with r = 10 the
                // tip is 3 below the centre and the floor 10 below.
                path.lineTo (c.x, c.y + r * 0.3f);
                path.lineTo (c.x + r * 0.5f, c.y - r * 0.2f);
                path.startNewSubPath (c.x - r, c.y + r * 0.3f);
                path.lineTo (c.x - r, c.y + r);
                path.lineTo (c.x + r, c.y + r);
                path.lineTo (c.x + r, c.y + r * 0.3f);
                break;
            case Icon::exportArrow: // an arrow up out of a tray
                path.startNewSubPath (c.x, c.y + r * 0.3f);
                path.lineTo (c.x, c.y - r);
                path.startNewSubPath (c.x - r * 0.5f, c.y - r * 0.5f);
                path.lineTo (c.x, c.y - r);
                path.lineTo (c.x + r * 0.5f, c.y - r * 0.5f);
                path.startNewSubPath (c.x - r, c.y + r * 0.3f);
                path.lineTo (c.x - r, c.y + r);
                path.lineTo (c.x + r, c.y + r);
                path.lineTo (c.x + r, c.y + r * 0.3f);
                break;
            case Icon::none:
                break;
        }

        g.setColour (colour);
        g.strokePath (path, stroke);
    }

    /** A rounded plate tinted `tint` at `plateAlpha`, an optional icon in `iconColour` and a label. */
    juce::Image drawPlate (int width, int height, juce::Colour tint, float plateAlpha, Icon icon,
                           juce::Colour iconColour, const juce::String& label, juce::Colour labelColour)
    {
        // Cleared to transparent, so whatever lies behind the button shows through the plate and
        // around its corners.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        // The 1-pixel margin, with the further half pixel for the outline below, keeps the
        // 1.5-pixel stroke inside the image: it covers 0.75 to 2.25 pixels from the edge.
        const auto bounds = image.getBounds().toFloat().reduced (1.0f);

        g.setColour (tint.withAlpha (plateAlpha));
        g.fillRoundedRectangle (bounds, 8.0f);
        // The outline is more opaque than the fill by 0.25, capped at 1: a plate at 0.35 gets an
        // outline at 0.6.
        g.setColour (tint.withAlpha (juce::jmin (1.0f, plateAlpha + 0.25f)));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 8.0f, 1.5f);

        auto textArea = image.getBounds().reduced (8, 0);

        if (icon != Icon::none)
        {
            // At a height of 48 the icon is 17.28 pixels wide and spans x = 14 to 31.28. The text
            // area then starts at 8 + 17 + 12 = 37, clear of the icon and its stroke.
            const auto iconSize = static_cast<float> (height) * 0.36f;
            drawIcon (g, icon, juce::Rectangle<float> (14.0f, (static_cast<float> (height) - iconSize) * 0.5f,
                                                       iconSize, iconSize),
                      iconColour);
            textArea = textArea.withTrimmedLeft (static_cast<int> (iconSize) + 12);
        }

        g.setColour (labelColour);
        g.setFont (labelFont (static_cast<float> (height) * 0.46f));
        // One line, squeezed to no less than 80 % of its width before it is cut short, so a longer
        // label needs a wider plate.
        g.drawFittedText (label, textArea, juce::Justification::centred, 1, 0.8f);
        return image;
    }

    // Builds the three states of one button. The callers pass a pressedAlpha below alpha, so the
    // plate fades while it is held down. Without greyWhenDisabled the disabled image is the normal
    // one, and a disabled button then looks the same as an enabled one.
    ButtonImages plateButton (int width, juce::Colour tint, float alpha, float pressedAlpha, Icon icon,
                              const juce::String& label, bool greyWhenDisabled)
    {
        constexpr int height = 48;
        ButtonImages images;
        images.normal = drawPlate (width, height, tint, alpha, icon, tint.brighter (0.3f), label, white);
        images.down = drawPlate (width, height, tint, pressedAlpha, icon, tint, label, white.withAlpha (0.8f));
        // Copying a juce::Image shares its pixels, so the second branch costs no drawing, but
        // painting into one of the two would change both.
        images.disabled = greyWhenDisabled
                            ? drawPlate (width, height, grey, alpha, icon, grey, label, grey.brighter (0.4f))
                            : images.normal;
        return images;
    }

    // The image is as wide as the caller says, not as wide as the text: a text that does not fit
    // is squeezed to as little as 70 % and then cut short.
    juce::Image caption (int width, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, width, 14, true);
        juce::Graphics g (image);
        g.setColour (captionGrey);
        g.setFont (labelFont (13.0f));
        g.drawFittedText (text, image.getBounds(), juce::Justification::centredLeft, 1, 0.7f);
        return image;
    }

    // The outline is symmetrical about x = 18, the middle of the image, so a point moved on one
    // side needs its mirror moved too: the lid runs from 9 to 27, the foot from 12.5 to 23.5.
    juce::Image trash (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 36, 36, true);
        juce::Graphics g (image);
        g.setColour (colour);
        const auto stroke = juce::PathStrokeType (2.5f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded);
        juce::Path bin;
        bin.startNewSubPath (9.0f, 11.0f); // lid
        bin.lineTo (27.0f, 11.0f);
        bin.startNewSubPath (15.0f, 11.0f); // handle
        bin.lineTo (15.5f, 7.5f);
        bin.lineTo (20.5f, 7.5f);
        bin.lineTo (21.0f, 11.0f);
        bin.startNewSubPath (11.0f, 11.0f); // body
        bin.lineTo (12.5f, 29.0f);
        bin.lineTo (23.5f, 29.0f);
        bin.lineTo (25.0f, 11.0f);
        bin.startNewSubPath (16.0f, 15.0f); // ribs
        bin.lineTo (16.0f, 25.0f);
        bin.startNewSubPath (20.0f, 15.0f);
        bin.lineTo (20.0f, 25.0f);
        g.strokePath (bin, stroke);
        return image;
    }

#if HARVELIN_PRESET_BROWSER_FONTS
    juce::Typeface::Ptr embedded (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }
#endif
} // namespace

ButtonImages saveAsButton()
{
    // The three escaped bytes are the ellipsis in UTF-8. CharPointer_UTF8 is needed because
    // juce::String takes a plain char literal as ASCII.
    return plateButton (144, { 106, 166, 63 }, 0.35f, 0.2f, Icon::plus, juce::CharPointer_UTF8 ("Save as\xe2\x80\xa6"), false);
}

ButtonImages saveButton()
{
    // Greyed when disabled, because Save is switched off while there is no user preset to
    // overwrite.
    return plateButton (106, { 106, 166, 63 }, 0.35f, 0.2f, Icon::check, "Save", true);
}

ButtonImages loadButton()
{
    return plateButton (120, { 100, 166, 214 }, 0.35f, 0.2f, Icon::import, juce::CharPointer_UTF8 ("Load\xe2\x80\xa6"), false);
}

ButtonImages exportButton()
{
    return plateButton (136, { 200, 94, 94 }, 0.35f, 0.2f, Icon::exportArrow, juce::CharPointer_UTF8 ("Export\xe2\x80\xa6"), false);
}

ButtonImages cancelButton()
{
    return plateButton (96, { 200, 92, 92 }, 0.6f, 0.2f, Icon::none, "Cancel", false);
}

ButtonImages overlaySaveButton()
{
    // Greyed when disabled, like saveButton, since a name that cannot be used switches this button
    // off.
    return plateButton (112, { 104, 164, 60 }, 0.6f, 0.2f, Icon::none, "Save", true);
}

ButtonImages overwriteButton()
{
    return plateButton (112, { 195, 177, 68 }, 0.6f, 0.2f, Icon::none, "Overwrite", false);
}

ButtonImages deleteButton()
{
    return plateButton (96, { 104, 164, 60 }, 0.6f, 0.2f, Icon::none, "Delete", false);
}

ButtonImages okButton()
{
    return plateButton (96, { 104, 164, 60 }, 0.6f, 0.2f, Icon::none, "OK", false);
}

// Only the colour tells the states apart here; the disabled image shares the pixels of the normal
// one.
ButtonImages trashIcon()
{
    ButtonImages images;
    images.normal = trash ({ 196, 67, 67 });
    images.down = trash ({ 231, 12, 12 });
    images.disabled = images.normal;
    return images;
}

juce::Image nameCaption() { return caption (106, "PRESET NAME"); }
juce::Image categoryCaption() { return caption (82, "CATEGORY"); }
juce::Image presetCaption() { return caption (60, "PRESET"); }

std::array<juce::Image, 9> framePieces()
{
    // The whole frame drawn once at 96 x 96 pixels (three pieces a side), then cut.
    constexpr int piece = 32;
    // Width of the shadow margin. The body thus covers pixels 22 to 74, and its 6-pixel corners
    // end at 28, inside the 32-pixel corner pieces.
    constexpr float inset = 22.0f; // 11 units at double density
    juce::Image whole (juce::Image::ARGB, 3 * piece, 3 * piece, true);
    {
        juce::Graphics g (whole);
        const auto outer = whole.getBounds().toFloat();

        // Shadow: rings whose opacity rises from 0 at the outer bounds to 10 % at the edge.
        constexpr int rings = 22;
        // The rectangles are filled one over the other, from the smallest (reduced by 21) to the
        // full bounds (reduced by 0). A point near the body lies in more of them than one near the
        // outside, so the faint black adds up inwards.
        for (int i = 0; i < rings; ++i)
        {
            const auto t = static_cast<float> (i + 1) / static_cast<float> (rings);
            g.setColour (juce::Colours::black.withAlpha (0.1f / static_cast<float> (rings) * 1.6f * t));
            g.fillRoundedRectangle (outer.reduced (inset * (1.0f - t)), 6.0f + inset * (1.0f - t));
        }

        const auto body = outer.reduced (inset);
        g.setColour (juce::Colour (0xff202020u));
        g.fillRoundedRectangle (body, 6.0f);
        g.setColour (juce::Colour (52, 52, 52));
        // Reduced by half the line's thickness, so the 2-pixel border lies wholly inside the body.
        g.drawRoundedRectangle (body.reduced (1.0f), 5.0f, 2.0f);
    }

    // Clip rectangles of the nine pieces, in the documented order.
    const std::array<juce::Point<int>, 9> origins { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 },
                                                      { 1, 2 }, { 0, 2 }, { 0, 1 }, { 1, 1 } } };
    std::array<juce::Image, 9> pieces;
    // The origins count in pieces, clockwise from the top left with the centre last: { 2, 1 } at
    // index 3 is the right edge, cut at pixel (64, 32). The drawing context has ended by now, so
    // the frame is complete. createCopy gives each piece its own pixels, as a clipped image is
    // only a view into the whole.
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = whole.getClippedImage ({ origins[i].x * piece, origins[i].y * piece, piece, piece })
                        .createCopy();
    return pieces;
}

juce::Typeface::Ptr semiBoldTypeface()
{
#if HARVELIN_PRESET_BROWSER_FONTS
    return embedded (PresetBrowserFonts::SemiBold_ttf, PresetBrowserFonts::SemiBold_ttfSize);
#else
    // The height of 13 only completes the constructor call; the typeface has no height of its own,
    // and labelFont sets the one it needs.
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::bold).getTypefacePtr();
#endif
}

juce::Typeface::Ptr regularTypeface()
{
#if HARVELIN_PRESET_BROWSER_FONTS
    return embedded (PresetBrowserFonts::Regular_ttf, PresetBrowserFonts::Regular_ttfSize);
#else
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::plain).getTypefacePtr();
#endif
}
} // namespace harvelin::presets::PresetBrowserArtwork
