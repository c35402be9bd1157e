#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads back what the X server shows in a screen area. A hosted editor draws into its own
// window, which the framework's component snapshots cannot see; the server's copy of the screen
// shows it.
namespace harvelin::hosttest
{
class EditorWindowProbe
{
public:
    EditorWindowProbe();
    ~EditorWindowProbe();

    EditorWindowProbe (const EditorWindowProbe&) = delete;
    EditorWindowProbe& operator= (const EditorWindowProbe&) = delete;

    /** True when the area shows a drawing: at least two colours that each cover a noticeable
        part of it (an undrawn window is one flat colour). */
    bool showsDrawing (juce::Rectangle<int> screenArea);

private:
    void* display = nullptr;
};
} // namespace harvelin::hosttest
