// harvelin_filmstrip: draws a knob-style filmstrip frame by frame on the framework's software
// renderer, for the artwork pipeline (cmake/HarvelinArtwork.cmake). Needs no display.
//
//   harvelin_filmstrip --output strip.png --frames N --size W H [--scale S] [--sweep DEG]
//                      [--base base.png] [--pointer pointer.png]
//                      [--arc CX CY RADIUS THICKNESS AARRGGBB] [--horizontal]
//
// Frame i shows the value v = i / (N - 1). Each frame is the base layer as it is (its lighting
// never turns), the pointer layer turned about the frame's centre by (v - 0.5) * DEG degrees
// clockwise, and with --arc a lit arc from the start of the sweep to v. Sizes and arc figures
// are in frame pixels at scale 1; --scale S draws everything S times larger (the layers are then
// expected at S times the size, rendered from their drawings at that size). The frames are
// stacked from the top (or from the left with --horizontal).

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
struct Options
{
    juce::File output;
    int frames = 0;
    int width = 0, height = 0;
    int scale = 1;
    float sweepDegrees = 270.0f;
    juce::File base, pointer;
    bool horizontal = false;
    struct Arc
    {
        float cx, cy, radius, thickness;
        juce::Colour colour;
    };
    std::optional<Arc> arc;
};

[[noreturn]] void fail (const juce::String& message)
{
    std::fprintf (stderr, "harvelin_filmstrip: %s\n", message.toRawUTF8());
    std::exit (1);
}

Options parse (const juce::StringArray& args)
{
    Options o;
    int i = 0;
    auto next = [&] () -> juce::String
    {
        if (i >= args.size())
            fail ("missing value after " + args[i - 1]);
        return args[i++];
    };
    auto number = [&]
    {
        const auto text = next();
        if (! text.containsOnly ("0123456789.-"))
            fail ("\"" + text + "\" is not a number");
        return text.getFloatValue();
    };
    while (i < args.size())
    {
        const auto option = args[i++];
        if (option == "--output")
            o.output = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (option == "--frames")
            o.frames = (int) number();
        else if (option == "--size")
        {
            o.width = (int) number();
            o.height = (int) number();
        }
        else if (option == "--scale")
            o.scale = (int) number();
        else if (option == "--sweep")
            o.sweepDegrees = number();
        else if (option == "--base")
            o.base = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (option == "--pointer")
            o.pointer = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (option == "--horizontal")
            o.horizontal = true;
        else if (option == "--arc")
        {
            Options::Arc arc {};
            arc.cx = number();
            arc.cy = number();
            arc.radius = number();
            arc.thickness = number();
            arc.colour = juce::Colour ((juce::uint32) next().getHexValue64());
            o.arc = arc;
        }
        else
            fail ("unknown option " + option);
    }
    if (o.output == juce::File() || o.frames < 2 || o.width <= 0 || o.height <= 0 || o.scale < 1)
        fail ("needs --output, --frames (at least 2) and a positive --size");
    return o;
}

juce::Image readLayer (const juce::File& file, int width, int height)
{
    auto image = juce::ImageFileFormat::loadFrom (file);
    if (! image.isValid())
        fail ("cannot read the layer " + file.getFullPathName());
    if (image.getWidth() != width || image.getHeight() != height)
        fail (file.getFileName() + " is " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight())
              + ", the frame is " + juce::String (width) + " x " + juce::String (height));
    return image.convertedToFormat (juce::Image::ARGB);
}

/** Angle of the value v in radians, clockwise from twelve o'clock. */
float angleOf (float v, float sweepDegrees)
{
    return juce::degreesToRadians ((v - 0.5f) * sweepDegrees);
}

void drawFrame (juce::Graphics& g, const Options& o, const juce::Image& base, const juce::Image& pointer, float v)
{
    const auto s = (float) o.scale;
    if (base.isValid())
        g.drawImageAt (base, 0, 0);
    if (o.arc)
    {
        juce::Path arc;
        const float start = angleOf (0.0f, o.sweepDegrees);
        const float end = angleOf (v, o.sweepDegrees);
        if (end > start)
        {
            arc.addCentredArc (o.arc->cx * s, o.arc->cy * s, o.arc->radius * s, o.arc->radius * s, 0.0f, start, end, true);
            g.setColour (o.arc->colour);
            g.strokePath (arc, juce::PathStrokeType (o.arc->thickness * s, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
        }
    }
    if (pointer.isValid())
    {
        const auto centreX = (float) pointer.getWidth() * 0.5f, centreY = (float) pointer.getHeight() * 0.5f;
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (pointer, juce::AffineTransform::rotation (angleOf (v, o.sweepDegrees), centreX, centreY));
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    const auto o = parse (args);

    const int w = o.width * o.scale, h = o.height * o.scale;
    const auto base = o.base == juce::File() ? juce::Image() : readLayer (o.base, w, h);
    const auto pointer = o.pointer == juce::File() ? juce::Image() : readLayer (o.pointer, w, h);

    juce::Image strip (juce::Image::ARGB, o.horizontal ? w * o.frames : w, o.horizontal ? h : h * o.frames, true,
                       juce::SoftwareImageType());
    for (int i = 0; i < o.frames; ++i)
    {
        juce::Image frame (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        {
            juce::Graphics g (frame);
            drawFrame (g, o, base, pointer, (float) i / (float) (o.frames - 1));
        }
        juce::Graphics g (strip);
        g.drawImageAt (frame, o.horizontal ? i * w : 0, o.horizontal ? 0 : i * h);
    }

    o.output.getParentDirectory().createDirectory();
    const auto temporary = o.output.getSiblingFile (o.output.getFileName() + ".part");
    {
        juce::FileOutputStream stream (temporary);
        if (! stream.openedOk() || ! stream.setPosition (0) || ! stream.truncate().wasOk())
            fail ("cannot write " + temporary.getFullPathName());
        juce::PNGImageFormat png;
        if (! png.writeImageToStream (strip, stream))
            fail ("cannot encode " + o.output.getFullPathName());
        stream.flush();
        if (stream.getStatus().failed())
            fail ("cannot write " + temporary.getFullPathName());
    }
    if (! temporary.moveFileTo (o.output))
        fail ("cannot replace " + o.output.getFullPathName());
    return 0;
}
