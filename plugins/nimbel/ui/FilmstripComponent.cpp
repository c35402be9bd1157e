/*
 * Cuts one image into equal frames stacked from the top, draws one of them, and plays such a strip
 * with a fading opacity. setStrip clears the old frame data, then lets setFrameHeight derive the
 * count; drawing depends on that count being above 0. In the animated class tick moves the
 * opacity, mode and frame on, and paintFrame only reads them, so the owner has to call tick and
 * ask for repaints itself.
 */
#include "ui/FilmstripComponent.h"

#include <cmath>

namespace nimbel
{
void FilmstripComponent::setStrip (const juce::Image& strip, int newFrameWidth, int newFrameHeight)
{
    image = strip;
    frameWidth = 0;
    frameHeight = 0;
    frameCount = 0;
    currentFrame = 0;

    if (! image.isValid() || newFrameWidth <= 0 || newFrameWidth > image.getWidth())
        return;

    frameWidth = newFrameWidth;
    // Needs frameWidth set first, as setFrameHeight refuses to work without one. If it refuses,
    // the count stays 0 from the reset above.
    setFrameHeight (newFrameHeight);
}

void FilmstripComponent::setSquareFrameStrip (const juce::Image& strip)
{
    setStrip (strip, strip.getWidth(), strip.getWidth());
}

void FilmstripComponent::setFrameHeight (int height)
{
    // Integer division only with a divisor above 0 and at least one whole frame.
    if (height <= 0 || frameWidth <= 0 || height > image.getHeight())
        return;

    frameHeight = height;
    // Leftover rows are ignored: an image 1000 px high with frames of 150 px gives 6 frames and
    // leaves 100 px unused.
    frameCount = image.getHeight() / height;
}

void FilmstripComponent::setFrameCount (int count)
{
    if (count <= 0 || frameWidth <= 0 || image.getHeight() / count <= 0)
        return;

    frameCount = count;
    frameHeight = image.getHeight() / count;
}

int FilmstripComponent::getFrameOffset() const
{
    // setCurrentFrame stores any number, so the range is checked here; a frame outside the strip
    // falls back to the first one.
    return currentFrame >= 0 && currentFrame < frameCount ? currentFrame * frameHeight : 0;
}

void FilmstripComponent::paintFrame (juce::Graphics& g)
{
    if (! hasFrames())
        return;

    const juce::Rectangle<int> source (0, getFrameOffset(), frameWidth, frameHeight);

    if (scale == 1.0f)
    {
        g.drawImage (image, drawX, drawY, frameWidth, frameHeight, source.getX(), source.getY(), frameWidth, frameHeight);
        return;
    }

    // The scaling comes after the translation, so it also applies to the draw position: drawX 10
    // at scale 0.5 lands at 5.
    g.drawImageTransformed (image.getClippedImage (source),
                            juce::AffineTransform::translation ((float) drawX, (float) drawY).scaled (scale));
}

//==============================================================================
AnimatedFilmstripComponent::AnimatedFilmstripComponent (float ticks) : ticksPerSecond (ticks) {}

int AnimatedFilmstripComponent::ticksFor (double milliseconds) const noexcept
{
    return (int) std::floor ((double) ticksPerSecond * milliseconds / 1000.0);
}

void AnimatedFilmstripComponent::fadeIn (double milliseconds)
{
    if (! hasFrames())
        return;

    opacityRamp.jumpTo (0.0);
    opacityRamp.startRamp (1.0, ticksFor (milliseconds));
    opacity = 0.0f;
    mode = fadingIn;
}

void AnimatedFilmstripComponent::fadeOut (double milliseconds)
{
    if (! hasFrames() || mode == idle)
        return;

    // There is no jump first, unlike in fadeIn, so a fade-in cut short fades out from the opacity
    // it had reached.
    opacityRamp.startRamp (0.0, ticksFor (milliseconds));
    mode = fadingOut;
}

void AnimatedFilmstripComponent::tick()
{
    if (mode == idle || ! hasFrames())
        return;

    opacity = (float) opacityRamp.advance();

    if (mode == fadingIn && opacity >= 1.0f)
    {
        opacity = 1.0f;
        mode = looping;
    }
    else if (mode == fadingOut && opacity <= 0.0f)
    {
        opacity = 0.0f;
        mode = idle;
    }

    currentFrame = (currentFrame + 1) % frameCount;
}

void AnimatedFilmstripComponent::paintFrame (juce::Graphics& g)
{
    if (mode == idle)
        return;

    g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
    FilmstripComponent::paintFrame (g);
}
} // namespace nimbel
