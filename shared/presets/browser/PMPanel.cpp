/*
 * Lays out four image buttons in two groups and turns their clicks into calls on one delegate. The
 * buttons report to the panel, which tells them apart by address and forwards. setPreset changes
 * the state of Save alone; until its first call Save stays enabled, the button's default.
 */
#include "PMPanel.h"

#include "PresetBrowserArtwork.h"

namespace harvelin::presets
{
namespace
{
    // Button widths (units); the gap between neighbouring buttons is 8.
    constexpr int saveWidth = 53, saveAsWidth = 72, loadWidth = 60, exportWidth = 68, gap = 8;

    void setUp (PMSimpleButton& button, const ButtonImages& images, PMSimpleButton::Delegate* delegate,
                float width)
    {
        button.setImages (images.normal, images.down, images.disabled, delegate, { width, 24.0f });
    }
}

PMPanel::PMPanel (Delegate& d) : delegate (d)
{
    setUp (saveAsButton, PresetBrowserArtwork::saveAsButton(), this, static_cast<float> (saveAsWidth));
    setUp (saveButton, PresetBrowserArtwork::saveButton(), this, static_cast<float> (saveWidth));
    setUp (loadButton, PresetBrowserArtwork::loadButton(), this, static_cast<float> (loadWidth));
    setUp (exportButton, PresetBrowserArtwork::exportButton(), this, static_cast<float> (exportWidth));

    for (auto* button : { &saveAsButton, &saveButton, &loadButton, &exportButton })
        addAndMakeVisible (button);
}

PMPanel::~PMPanel() = default;

void PMPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    saveButton.setBounds (0, 0, saveWidth, h);
    saveAsButton.setBounds (saveWidth + gap, 0, saveAsWidth, h);
    // The right-hand pair is placed from the right edge: at a width of 300, Export starts at 232
    // and Load at 164. Below 269 units Load would overlap Save as.
    exportButton.setBounds (w - exportWidth, 0, exportWidth, h);
    loadButton.setBounds (w - exportWidth - loadWidth - gap, 0, loadWidth, h);
}

void PMPanel::simpleButtonClicked (PMSimpleButton* button)
{
    if (button == &saveAsButton)
        delegate.saveAsClicked();
    else if (button == &saveButton)
        delegate.saveClicked();
    else if (button == &loadButton)
        delegate.importClicked();
    else if (button == &exportButton)
        delegate.exportClicked();
}

void PMPanel::setPreset (const PresetInfo& info)
{
    const auto canSave = info.isUser && info.valid;

    // enabled is a plain field, so a change shows only after a repaint.
    if (saveButton.enabled != canSave)
    {
        saveButton.enabled = canSave;
        saveButton.repaint();
    }
}
} // namespace harvelin::presets
