#pragma once

#include "PMSimpleButton.h"
#include "PresetLibrary.h"

namespace harvelin::presets
{
/** The browser's row of buttons: Save and Save as… on the left, Load… and Export… on the
    right. Save is enabled only for a valid user preset (it overwrites that preset). */
class PMPanel : public juce::Component,
                public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void saveAsClicked() = 0;
        virtual void saveClicked() = 0;
        virtual void importClicked() = 0;
        virtual void exportClicked() = 0;
    };

    explicit PMPanel (Delegate& delegate);
    ~PMPanel() override;

    void resized() override;
    void simpleButtonClicked (PMSimpleButton* button) override;

    void setPreset (const PresetInfo& info);

    PMSimpleButton saveAsButton, saveButton, loadButton, exportButton;

private:
    Delegate& delegate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMPanel)
};
} // namespace harvelin::presets
