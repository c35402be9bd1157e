/*
 * Copies a screen area from the X root window and counts its colours, to tell a drawing from a
 * flat surface. One display connection is opened on construction, used by each check and closed on
 * destruction. Without a connection the answer is false.
 */
#include "EditorWindowProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

namespace harvelin::hosttest
{
EditorWindowProbe::EditorWindowProbe()
    : display (XOpenDisplay (nullptr))
{
}

EditorWindowProbe::~EditorWindowProbe()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

bool EditorWindowProbe::showsDrawing (juce::Rectangle<int> screenArea)
{
    auto* x = static_cast<Display*> (display);

    if (x == nullptr || screenArea.isEmpty())
        return false;

    const auto screen = DefaultScreen (x);
    // XGetImage fails for a rectangle that reaches off the screen, so the area is clipped first.
    const auto visible = screenArea.getIntersection ({ 0, 0, DisplayWidth (x, screen), DisplayHeight (x, screen) });

    if (visible.isEmpty())
        return false;

    auto* image = XGetImage (x, RootWindow (x, screen), visible.getX(), visible.getY(),
                             (unsigned int) visible.getWidth(), (unsigned int) visible.getHeight(),
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    std::map<unsigned long, int> counts;

    for (int py = 0; py < visible.getHeight(); py += 2)
        for (int px = 0; px < visible.getWidth(); px += 2)
            ++counts[XGetPixel (image, px, py)];

    XDestroyImage (image);

    int total = 0;

    for (const auto& entry : counts)
        total += entry.second;

    int noticeable = 0;

    // A 100 x 100 area gives 2500 samples, so a colour needs 13 of them: 13 * 200 = 2600 passes,
    // 12 * 200 = 2400 does not.
    for (const auto& entry : counts)
        if (entry.second * 200 >= total)      // at least half a percent of the area
            ++noticeable;

    return noticeable >= 2;
}
} // namespace harvelin::hosttest
