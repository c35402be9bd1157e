// Sarvo's resource table: every image the editor names at its size in both densities, the
// typeface, and the factory preset states, which must be the installed preset files' states byte
// for byte; the processor starts from the embedded Default state.

#include "SarvoEditorTestSupport.h"

#include <SafeMediaData.h>
#include <sarvo_artwork.h>
#include <widgets-callback/EmbeddedResources.h>

#include <gtest/gtest.h>

namespace sarvo::test
{
namespace
{
namespace kit = harvelin::callback_widgets;

// An unknown name gives a null image, not a crash, so callers that go on to use the pixels check
// isValid first. The table reports the length as an int through size, while the decoder takes a
// size_t.
juce::Image decoded (const juce::String& name)
{
    int size = 0;
    const char* data = resources::getNamedResource (name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return harvelin::platform::decodePng (data, static_cast<size_t> (size));
}

TEST (SarvoResources, EveryImageIsEmbeddedAtItsSizeInBothDensities)
{
    struct Row
    {
        const char* name;
        // Width and height at density 1; the test multiplies both by the density.
        int w, h;
    };
    // A new embedded image needs a row here. The count at the end of the test fails when the
    // resource table grows by an entry that this list or that sum doesn't account for.
    const Row rows[] = {
        { "big_bg", 700, 300 },           { "sarvo", 190, 29 },             { "master", 93, 12 },
        { "power", 67, 13 },              { "big_knob", 60, 60 },           { "small_knob_orange", 44, 44 },
        { "small_knob_yellow", 44, 44 },  { "input_bg", 93, 88 },           { "output_bg", 93, 88 },
        { "mix_bg", 93, 88 },             { "bit_depth", 93, 88 },          { "saturation_bg", 93, 88 },
        { "sample_rate_bg", 93, 88 },     { "jitter_bg", 93, 88 },          { "power_btn_on", 44, 44 },
        { "power_btn_off", 44, 44 },      { "parameter_link_on", 25, 15 },  { "parameter_link_off", 25, 15 },
        { "pre_filter_label", 92, 13 },   { "post_filter_label", 92, 13 },  { "filter_btn1_on", 30, 30 },
        { "filter_btn2_on", 30, 30 },     { "filter_btn3_on", 30, 30 },     { "filter_btn1_off", 30, 30 },
        { "filter_btn2_off", 30, 30 },    { "filter_btn3_off", 30, 30 },    { "monitor", 198, 120 },
        { "broken_glass", 198, 120 },     { "harvel", 45, 12 },             { "left_right", 4, 17 },
    };
    for (const auto& row : rows)
        for (const int density : { 1, 2 })
        {
            // The density is part of the name lookup, so the two versions of an image are separate
            // resources: monitor must be 198 x 120 at density 1 and 396 x 240 at density 2.
            const auto name = kit::imageResourceName (row.name, static_cast<float> (density));
            const auto image = decoded (name);
            // ASSERT ends the whole test at the first image that can't be decoded, while the size
            // checks below are EXPECTs and let the loop report each wrong size.
            ASSERT_TRUE (image.isValid()) << name;
            EXPECT_EQ (image.getWidth(), row.w * density) << name;
            EXPECT_EQ (image.getHeight(), row.h * density) << name;
        }

    // 30 images in two densities, the typeface and 28 preset states.
    EXPECT_EQ (resources::namedResourceListSize, 60 + 1 + 28);
}

TEST (SarvoResources, KnobCapsAreRoundAndWithinTheHitCircle)
{
    for (const char* name : { "big_knob_png", "small_knob_orange_png", "small_knob_yellow_png" })
    {
        const auto image = decoded (name);
        ASSERT_TRUE (image.isValid()) << name;
        const int w = image.getWidth();
        // Equal height and width must be checked first, since w stands for both axes in the
        // coordinates below.
        EXPECT_EQ (image.getHeight(), w) << name;
        // Half the width is the radius of the cap: 30 for the 60-pixel big knob, within the limit
        // of 39.5.
        EXPECT_LE (w / 2.0, 39.5) << name;
        EXPECT_EQ (image.getPixelAt (w / 2, w / 2).getAlpha(), 255) << name;
        // An opaque centre with four clear corners is what the test takes as round. The last pixel
        // is w - 1; at w, getPixelAt would lie outside the image and return transparent black
        // whatever the image holds.
        for (const auto& corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, w - 1 }, { w - 1, w - 1 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << name;
    }
    // The margin keeps the knob sizes clearly apart: 60 has to exceed 44 + 10 = 54.
    EXPECT_GT (decoded ("big_knob_png").getWidth(), decoded ("small_knob_orange_png").getWidth() + 10);

    // The scales leave the window of the cap open for the knob and print around it.
    for (const char* name : { "input_bg_png", "bit_depth_png", "saturation_bg_png" })
        EXPECT_GT (decoded (name).getPixelAt (46, 4).getAlpha() + decoded (name).getPixelAt (46, 84).getAlpha(), 0) << name;
}

TEST (SarvoResources, TheTypefaceIsPTMono)
{
    int size = 0;
    const char* data = resources::getNamedResource ("PT_Mono_ttf", size);
    ASSERT_NE (data, nullptr);
    // The data is checked before JUCE gets to build a typeface from it.
    ASSERT_TRUE (harvelin::platform::isUsableFontData (data, static_cast<size_t> (size)));
    const auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    ASSERT_NE (typeface, nullptr);
    // This name comes from the font data itself, so a different font embedded under the same
    // resource name would fail here.
    EXPECT_EQ (typeface->getName(), "PT Mono");
}

TEST (SarvoResources, TheEmbeddedPresetStatesAreTheInstalledFilesStates)
{
    // Entry i belongs to factoryPresets[i], so both lists must keep the same order. The names are
    // spelled out here, which lets the loop check resourceNameForFile against them.
    const char* names[] = {
        "_01_01_Default_svp", "_01_02_Blast_to_the_past_svp", "_01_03_Calling_Neo_svp", "_01_04_Fattener_svp",
        "_01_05_Gentle_crisp_svp", "_01_06_Synth_lead_spice_svp", "_01_07_The_Drop_1_svp", "_01_08_The_Drop_2_svp",
        "_01_09_The_Drop_3_svp", "_01_10_Vocal_whisper_svp", "_02_01_80s_sampler_svp", "_02_02_90s_sampler_svp",
        "_02_03_A500_1_svp", "_02_04_A500_2_svp", "_02_05_C64_1_svp", "_02_06_C64_2_svp", "_02_07_SNES_svp",
        "_02_08_Sound_Blaster_1_svp", "_02_09_Sound_Blaster_2_svp", "_04_01_Gentle_saturation_svp",
        "_04_02_Heavy_saturation_svp", "_04_03_Glowing_svp", "_04_04_Bitless_svp", "_04_05_WarmWurst_svp",
        "_05_01_Analogue_Modem_svp", "_05_02_Headache_svp", "_05_03_Pain_svp", "_05_04_WAT_svp",
    };
    // The loop indexes names by the size of factoryPresets; a mismatch must stop the test before
    // it reads past the end of names.
    ASSERT_EQ (std::size (names), factoryPresets.size());

    FolderWithFactoryPresets installed;
    for (size_t i = 0; i < factoryPresets.size(); ++i)
    {
        const auto& preset = factoryPresets[i];
        EXPECT_EQ (kit::resourceNameForFile (embeddedPresetFileName (preset)), names[i]);

        int size = 0;
        const char* embedded = resources::getNamedResource (names[i], size);
        ASSERT_NE (embedded, nullptr) << names[i];
        // 13 parameters of 4 bytes each make 52. This has to be an ASSERT because the memcmp below
        // reads 52 bytes from the embedded data.
        ASSERT_EQ (size, 52) << names[i];

        const auto file = installed.temporary.folder.getChildFile ("Factory Presets")
                              .getChildFile (preset.categoryFolder)
                              .getChildFile (juce::String (preset.fileStem) + ".sarvopreset");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        // An installed file has a 16-byte header that the embedded resource lacks, so the
        // comparison starts at byte 16. The size check keeps that read inside the file's 68 bytes.
        ASSERT_EQ (bytes.getSize(), 16u + 52u) << names[i];
        EXPECT_EQ (std::memcmp (static_cast<const char*> (bytes.getData()) + 16, embedded, 52), 0) << names[i];
    }
}

TEST (SarvoResources, ANewInstanceWithoutPresetFilesStartsFromTheEmbeddedDefault)
{
    TemporaryFolder empty;
    SarvoAudioProcessor processor (empty.folder);
    // The values come from the embedded state and not from a preset in the library, so no valid
    // preset is selected.
    EXPECT_FALSE (processor.getPresetLibrary().getCurrentPreset().valid);
    // The Default state: Bit Depth 0.596133471 and Sample Rate 0.228012964 in preset form.
    const std::pair<int, float> expected[] = { { inputGainIndex, 0.5f },   { outputGainIndex, 0.5f },
                                               { mixIndex, 1.0f },         { powerIndex, 1.0f },
                                               { bitDepthIndex, 0.772096813f }, { saturationIndex, 0.0f },
                                               { sampleRateIndex, 0.744032502f }, { jitterIndex, 0.101612888f },
                                               { preFilterIndex, 0.5f },   { postFilterIndex, 0.0f },
                                               { resamplerLinkIndex, 0.0f }, { bitcrusherLinkIndex, 0.0f },
                                               { rateFromDepthLinkIndex, 0.0f } };
    // The two converted values are roots of the stored ones: sqrt (0.596133471) = 0.772096813 for
    // Bit Depth and the fifth root of 0.228012964 = 0.744032502 for Sample Rate. The tolerance
    // leaves room for float rounding.
    for (const auto& [index, value] : expected)
        EXPECT_NEAR (processor.getParameterAt (index).getValue(), value, 2.0e-7f) << index;
}
} // namespace
} // namespace sarvo::test
