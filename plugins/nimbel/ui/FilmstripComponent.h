#pragma once

#include "ui/TickRamp.h"

#include <juce_graphics/juce_graphics.h>

namespace nimbel
{
/** A strip of equal frames stacked from the top of one image, of which one (the current frame)
    is drawn. Not a component: a drawing object that a control paints from its own paint.

    A strip without a usable image, or without one whole frame, has no frames: it draws nothing,
    and its frame offset is 0. Message thread only. */
class FilmstripComponent
{
public:
    virtual ~FilmstripComponent() = default;

    /** Takes a strip of frames of the given size, stacked from the top; the frame count is the
        number of whole frames the image holds (0 without an image or with a size of 0). */
    void setStrip (const juce::Image& strip, int frameWidth, int frameHeight);

    /** Takes a strip of square frames as wide as the image: as many frames as its height holds. */
    void setSquareFrameStrip (const juce::Image& strip);

    virtual int getCurrentFrame() const { return currentFrame; }
    virtual int getFrameWidth() const { return frameWidth; }
    virtual int getFrameHeight() const { return frameHeight; }

    /** The frame height; the count becomes the number of such frames in the image. A height of
        0 or less, or one taller than the image, changes nothing. */
    virtual void setFrameHeight (int height);

    /** The frame count; the height becomes the image height divided by it. A count of 0 or
        less, or one that leaves frames less than a pixel high, changes nothing. */
    virtual void setFrameCount (int count);

    virtual int getFrameCount() const { return frameCount; }

    /** The current frame's top in the image: frame x frame height, or 0 when the current frame
        is not one of the strip's frames. */
    virtual int getFrameOffset() const;

    /** Draws the current frame at the draw position: 1:1 at scale 1, otherwise scaled uniformly
        about the origin. Nothing without frames. */
    virtual void paintFrame (juce::Graphics& g);

    bool hasFrames() const noexcept { return frameCount > 0; }
    void setCurrentFrame (int frame) noexcept { currentFrame = frame; }
    void setScale (float newScale) noexcept { scale = newScale; }
    float getScale() const noexcept { return scale; }
    void setDrawPosition (int x, int y) noexcept { drawX = x; drawY = y; }
    const juce::Image& getStripImage() const noexcept { return image; }

protected:
    juce::Image image;
    int frameWidth = 0, frameHeight = 0, frameCount = 0;
    float scale = 1.0f;
    int drawX = 0, drawY = 0;
    int currentFrame = 0;
};

/** A filmstrip that plays: it fades in, loops, and fades out, one step per tick of its owner's
    timer. Each tick of a running animation also advances the strip by one frame.

    Modes: idle (nothing drawn), looping, fading in, fading out. A fade over ms milliseconds
    takes floor(ticks per second x ms / 1000) ticks. A strip without frames stays idle. */
class AnimatedFilmstripComponent : public FilmstripComponent
{
public:
    enum Mode
    {
        idle = 0,
        looping = 1,
        fadingIn = 2,
        fadingOut = 3
    };

    explicit AnimatedFilmstripComponent (float ticksPerSecond);

    /** Opacity from 0 (at once) to 1 over ms milliseconds, then looping. */
    void fadeIn (double milliseconds);

    /** Opacity from where it is to 0 over ms milliseconds, then idle. */
    void fadeOut (double milliseconds);

    /** One step of the opacity and, while the animation runs, one frame further. */
    virtual void tick();

    /** The current frame at the current opacity; nothing while idle. */
    void paintFrame (juce::Graphics& g) override;

    Mode getMode() const noexcept { return mode; }
    float getOpacity() const noexcept { return opacity; }
    float getTicksPerSecond() const noexcept { return ticksPerSecond; }

    /** Ticks of a fade over ms milliseconds. */
    int ticksFor (double milliseconds) const noexcept;

private:
    Mode mode = idle;
    float ticksPerSecond;
    float opacity = 0.0f;
    TickRamp opacityRamp;
};
} // namespace nimbel
