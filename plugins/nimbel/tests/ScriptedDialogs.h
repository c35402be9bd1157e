#pragma once

// File dialogs that a test answers in place of the user, for the preset buttons' tests.

#include "ui/NimbelPresetDialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace nimbel::test
{
/** Answers the preset buttons' questions in place of the user; records what was asked. */
class ScriptedDialogs final : public PresetFileDialogs
{
public:
    struct Request
    {
        juce::String title, pattern;
        bool forSaving;
        FileCallback onChosen;
    };

    bool isChooserOpen() const override { return pending.has_value(); }

    void chooseFileToLoad (const juce::String& title, const juce::String& pattern, FileCallback onChosen) override
    {
        pending = Request { title, pattern, false, std::move (onChosen) };
        ++requests;
    }

    void chooseFileToSave (const juce::String& title, const juce::String& pattern, FileCallback onChosen) override
    {
        pending = Request { title, pattern, true, std::move (onChosen) };
        ++requests;
    }

    void showMessage (const juce::String& title, const juce::String& text) override
    {
        messages.emplace_back (title, text);
    }

    /** The user confirms `file` (or cancels with an empty one). */
    void answer (const juce::File& file)
    {
        ASSERT_TRUE (pending.has_value());
        auto request = std::move (*pending);
        pending.reset();
        request.onChosen (file);
    }

    std::optional<Request> pending;
    std::vector<std::pair<juce::String, juce::String>> messages;
    int requests = 0;
};
} // namespace nimbel::test
