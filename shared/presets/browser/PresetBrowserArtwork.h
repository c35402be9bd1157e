#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::presets
{
/** The three images of a button: drawn normally, while pressed, and while disabled. Buttons
    that are never disabled carry their normal image as the disabled one. */
struct ButtonImages
{
    juce::Image normal, down, disabled;
};

/** The preset browser's own artwork and typefaces.

    Every image is drawn by code here at twice the size at which the browser draws it (the
    pixel sizes below), so it stays sharp on double-density displays and is the same on every
    build. Each widget draws the images it needs once, when it is built.

    The typefaces are the browser's embedded TrueType data (a semi-bold weight for the lists, a
    regular weight for the name field and the dialogue); when the build found no font file to
    embed they are the framework's default sans-serif typeface.
*/
namespace PresetBrowserArtwork
{
    // Panel buttons, 48 pixels high.
    ButtonImages saveAsButton();        // 144 x 48, green plate, plus sign, "Save as…"
    ButtonImages saveButton();          // 106 x 48, green plate, check mark, "Save"; grey when disabled
    ButtonImages loadButton();          // 120 x 48, blue plate, import arrow, "Load…"
    ButtonImages exportButton();        // 136 x 48, red plate, export arrow, "Export…"

    // Overlay and dialogue buttons.
    ButtonImages cancelButton();        // 96 x 48, red plate, "Cancel"
    ButtonImages overlaySaveButton();   // 112 x 48, green plate, "Save"; grey when disabled
    ButtonImages overwriteButton();     // 112 x 48, yellow plate, "Overwrite"
    ButtonImages deleteButton();        // 96 x 48, green plate, "Delete"
    ButtonImages okButton();            // 96 x 48, green plate, "OK"

    ButtonImages trashIcon();           // 36 x 36, waste-bin outline in red

    juce::Image nameCaption();          // 106 x 14, "PRESET NAME" in grey capitals
    juce::Image categoryCaption();      // 82 x 14, "CATEGORY"
    juce::Image presetCaption();        // 60 x 14, "PRESET"

    /** The nine 32 x 32 pieces of the panel frame, in the order top-left, top, top-right, right,
        bottom-right, bottom, bottom-left, left, centre. Together they draw a body of 0xff202020
        whose edge lies 22 pixels (11 units) inside the outer bounds, a 2-pixel border of grey
        RGB 52, 52, 52, corners rounded by 6 pixels, and a faint black shadow outside the edge. */
    std::array<juce::Image, 9> framePieces();

    juce::Typeface::Ptr semiBoldTypeface();
    juce::Typeface::Ptr regularTypeface();
} // namespace PresetBrowserArtwork
} // namespace harvelin::presets
