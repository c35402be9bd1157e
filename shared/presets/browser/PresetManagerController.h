#pragma once

#include "PresetManagerView.h"

#include <functional>
#include <memory>

namespace harvelin::presets
{
/** Receives text messages about presets from outside the browser: "r" (the user folder
    changed: reload it) or a Base64 text of a preset file (apply it). Nothing in the products
    sends them yet; the controller answers them. */
class PresetChangeObserver
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void presetChangeReceived (const juce::String& message) = 0;
    };
};

/** The file dialogues of import and export. Each calls onChosen once with the chosen file, or
    with an empty juce::File when the musician cancelled; it may do so after it returns (the
    framework's dialogues are asynchronous). Tests pass their own. */
class PresetFileDialogues
{
public:
    using Callback = std::function<void (const juce::File&)>;

    virtual ~PresetFileDialogues() = default;
    /** A dialogue for opening one existing file matching pattern ("*.ext"). */
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& pattern, Callback onChosen) = 0;
    /** A dialogue for saving, warning before an existing file is replaced. */
    virtual void chooseFileToSave (const juce::String& title, const juce::String& pattern, Callback onChosen) = 0;

    /** The framework's file choosers. */
    static std::unique_ptr<PresetFileDialogues> createDefault();
};

/** What a product editor creates to embed the preset browser. It owns the browser view, carries
    out its requests on the product's PresetLibrary, and reaches the product's state through the
    editor, which implements PresetDataProvider.

    The editor adds `view.bar` to itself and gives the bar and the view their bounds; the view is
    added to the editor only while the musician has the browser open. Every preset applied from
    the browser goes through the provider's setPresetState (the processor's state reader in
    preset mode), whose change message later makes the editor call showCurrentCategory.
    Message thread only.
*/
class PresetManagerController : public PresetManagerView::Delegate,
                                public PresetChangeObserver::Delegate
{
public:
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() = default;
        /** The processor's state written in preset mode. */
        virtual juce::MemoryBlock getPresetState() = 0;
        /** The processor reads size bytes as a state in preset mode. */
        virtual void setPresetState (const void* data, int size) = 0;
        /** The component into which the browser opens (the editor). */
        virtual juce::Component& getPresetManagerParent() = 0;
        /** A component for overlays; the browser does not use it. */
        virtual juce::Component& getPresetManagerOverlayParent() = 0;
    };

    /** library and provider outlive the controller. dialogues: the import and export file
        dialogues; the framework's when none is given. */
    PresetManagerController (PresetLibrary& library, PresetDataProvider& provider, PresetManagerStyle style,
                             std::unique_ptr<PresetFileDialogues> dialogues = nullptr);
    ~PresetManagerController() override;

    /** Shows the category of the library's current preset. */
    void showCurrentCategory();

    // PresetManagerView::Delegate
    bool loadPreset (int categoryIndex, int presetIndex) override;
    juce::MemoryBlock getCurrentState() override;
    void importPreset() override;
    void exportPreset() override;
    void deletePreset (int categoryIndex, int presetIndex) override;

    // PresetChangeObserver::Delegate
    void presetChangeReceived (const juce::String& message) override;

private:
    void importChosenFile (const juce::File& file);
    juce::String filePattern() const;

    PresetDataProvider& provider;
    PresetLibrary& library;

public:
    PresetManagerView view;

private:
    std::unique_ptr<PresetFileDialogues> dialogues;
    // Expires with the controller, so a dialogue answered after it is gone does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerController)
};
} // namespace harvelin::presets
