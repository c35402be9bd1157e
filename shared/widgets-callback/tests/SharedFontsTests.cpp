#include <widgets-callback/SharedFonts.h>

#include <gtest/gtest.h>

namespace harvelin::callback_widgets::test
{
namespace
{
TEST (CallbackSharedFonts, EditorsShareTheFirstEditorsFontsUntilTheLastOneCloses)
{
    ASSERT_EQ (SharedFonts::get(), nullptr);

    auto* first = SharedFonts::acquire (juce::Font (11.0f), juce::Font (12.0f), juce::Font (13.0f));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (SharedFonts::get(), first);
    EXPECT_EQ (first->font0.getHeight(), 11.0f);
    EXPECT_EQ (first->font1.getHeight(), 12.0f);
    EXPECT_EQ (first->font2.getHeight(), 13.0f);

    // A second editor gets the same record; its own fonts are dropped.
    auto* second = SharedFonts::acquire (juce::Font (21.0f), juce::Font (22.0f), juce::Font (23.0f));
    EXPECT_EQ (second, first);
    EXPECT_EQ (second->font1.getHeight(), 12.0f);
    EXPECT_EQ (SharedFonts::getUserCount(), 2);

    // Closing the first leaves the record to the second.
    SharedFonts::release();
    EXPECT_EQ (SharedFonts::get(), first);
    EXPECT_EQ (SharedFonts::getUserCount(), 1);

    SharedFonts::release();
    EXPECT_EQ (SharedFonts::get(), nullptr);
    EXPECT_EQ (SharedFonts::getUserCount(), 0);

    // An unmatched release neither underflows the count nor disturbs the next editor.
    SharedFonts::release();
    EXPECT_EQ (SharedFonts::getUserCount(), 0);
    auto* again = SharedFonts::acquire (juce::Font (31.0f), juce::Font (32.0f), juce::Font (33.0f));
    EXPECT_EQ (again->font0.getHeight(), 31.0f);
    EXPECT_EQ (SharedFonts::getUserCount(), 1);
    SharedFonts::release();
    EXPECT_EQ (SharedFonts::get(), nullptr);
}

TEST (CallbackSharedFonts, ControlsDrawWithFontZeroAtTheirOwnHeight)
{
    // Without a record the controls still get a font of the height they ask for.
    EXPECT_EQ (SharedFonts::controlFont (9.0f).getHeight(), 9.0f);

    juce::Font marked (20.0f, juce::Font::bold);
    SharedFonts::acquire (marked, juce::Font (12.0f), juce::Font (13.0f));
    const auto font = SharedFonts::controlFont (10.0f);
    EXPECT_EQ (font.getHeight(), 10.0f);
    EXPECT_TRUE (font.isBold());
    SharedFonts::release();
}

TEST (CallbackSharedFonts, WithHeightSetsTheHeightOnTheFontItself)
{
    juce::Font font (30.0f);
    auto& result = withHeight (font, 9.0f);
    EXPECT_EQ (&result, &font);
    EXPECT_EQ (font.getHeight(), 9.0f);
}

TEST (CallbackEmbeddedFont, MissingOrUnreadableDataGivesTheDefaultFontAtTheHeight)
{
    const char garbage[] = "not a font file";
    for (const auto& font : { makeEmbeddedFont (nullptr, 100, 14.0f), makeEmbeddedFont (garbage, 0, 14.0f),
                              makeEmbeddedFont (garbage, sizeof (garbage), 14.0f) })
    {
        EXPECT_EQ (font.getHeight(), 14.0f);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
}

TEST (CallbackEmbeddedFont, ReadsTheTypefaceFromFontFileData)
{
    // Any TrueType file serves; the machine's DejaVu Sans stands in for a product's embedded font.
    const juce::File file ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (! file.existsAsFile())
        GTEST_SKIP() << "no TrueType file to read";

    static juce::MemoryBlock data; // outlives the typeface, as embedded data does
    ASSERT_TRUE (file.loadFileAsData (data));
    const auto font = makeEmbeddedFont (data.getData(), data.getSize(), 12.0f);
    EXPECT_EQ (font.getHeight(), 12.0f);
    EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans");
    EXPECT_GT (font.getStringWidth ("NORMAL"), 0);
}
} // namespace
} // namespace harvelin::callback_widgets::test
