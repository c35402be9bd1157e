/*
 * Checks how preset files are written and which ones are accepted for three products, each
 * described by a PresetProduct settings object. Helpers build payloads and whole files as byte
 * vectors, which go to disk in a temporary folder or straight into memory. A PresetLibrary made
 * from the settings then judges them through isValidPresetFile and parsePresetData, and the two
 * have to agree. Writing is tested through writeFactoryPreset and addFileHeader, whose output is
 * compared byte for byte. Each test creates its own temporary folder where it needs one, so no
 * state passes between tests.
 */
#include "PresetLibrary.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

// Lets a table row name its product as a plain value; settingsOf turns it into full settings when
// the row runs.
enum class Product
{
    lumeno,
    sarvo,
    quillon
};

PresetProduct settingsOf (Product product)
{
    // There is no default case, so compilers that check enum switches can report a product added
    // to the enum but not here.
    switch (product)
    {
        case Product::lumeno: return lumenoSettings();
        case Product::sarvo: return sarvoSettings();
        case Product::quillon: return quillonSettings();
    }
    // Reached only for a value outside the three enumerators. Without it such a value would run
    // off the end of a non-void function, which is undefined behaviour.
    return {};
}

TEST (PresetProductSettings, MakeKeepsTheProductsValuesAndTheFamilyDefaults)
{
    const auto settings = PresetProduct::make ("Product", "group.maker.product", "prodpreset", 0x50726f64, 52);

    EXPECT_EQ (settings.productFolderName, "Product");
    EXPECT_EQ (settings.appGroupId, "group.maker.product");
    EXPECT_EQ (settings.extension, "prodpreset");
    EXPECT_EQ (settings.rawStateSize, 52);
    EXPECT_EQ (settings.pluginCode, 0x50726f64u);
    EXPECT_EQ (settings.formatVersion, 0x01000000u);
    EXPECT_EQ (settings.factoryFolderName, "Factory Presets");
    EXPECT_EQ (settings.userFolderName, "User Presets");
    // Only the last two folder names are compared, because the path above them depends on the
    // machine and the user.
    EXPECT_EQ (settings.dataFolder().getFileName(), "Product");
    EXPECT_EQ (settings.dataFolder().getParentDirectory().getFileName(), "Harvelin");
}

TEST (FactoryPresetFile, IsTheStateBehindTheHeaderInItsCategoryFolderAndReplacesAnOlderOne)
{
    TemporaryFolder folder;
    const auto settings = sarvoSettings();
    const auto data = folder.folder.getChildFile ("data");
    const auto file = data.getChildFile ("Factory Presets").getChildFile ("02_Vintage").getChildFile ("01_Old.sarvopreset");

    ASSERT_TRUE (settings.writeFactoryPreset (data, "02_Vintage", "01_Old", toBlock (makePayload (52, 3))));
    EXPECT_EQ (readBytes (file), makeFile (sarvoCode, makePayload (52, 3)));

    // The second state is shorter than the first, 26 bytes with its header against 68, so an
    // overwrite that did not truncate would leave old bytes at the end and fail the comparison.
    // Its 10 bytes also show that a state need not have rawStateSize bytes to be written behind a
    // header.
    ASSERT_TRUE (settings.writeFactoryPreset (data, "02_Vintage", "01_Old", toBlock (makePayload (10, 9))));
    EXPECT_EQ (readBytes (file), makeFile (sarvoCode, makePayload (10, 9)));
    // Folders are counted as well as files, so a leftover temporary item of either kind would
    // raise the count above one.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);

    // A file where the category folder belongs: nothing is written.
    writeBytes (data.getChildFile ("Factory Presets").getChildFile ("03_Blocked"), makePayload (4));
    EXPECT_FALSE (settings.writeFactoryPreset (data, "03_Blocked", "01_X", toBlock (makePayload (52))));
}

// Every case of the acceptance rule, checked on a real file (isValidPresetFile, the road of
// the lists) and on the same bytes in memory (parsePresetData, the road of imports).
TEST (PresetFileAcceptance, FollowsTheRuleForEveryCase)
{
    struct Case
    {
        const char* what;
        Product reader;
        // A function rather than a byte vector, so each row's bytes are built only when the loop
        // reaches it.
        std::function<Bytes()> bytes;
        bool accepted;
        size_t payloadOffset; // where the payload starts when accepted
    };

    // These 52 bytes have exactly the raw size Sarvo accepts, but they start with the magic. The
    // file is therefore judged as one with a header, and the raw size cannot rescue it.
    const Bytes sarvoRawWithMagic = [] {
        auto raw = makePayload (52);
        const std::uint8_t magic[] = { 'v', 'r', 'a', 'H' };
        std::memcpy (raw.data(), magic, 4);
        return raw;
    }();

    // With the magic in front, a file needs the reader's own code, a length word equal to the
    // whole file size and at least one payload byte; the version word and the payload's length are
    // free. Without it, the size must equal the product's raw state size, and Lumeno takes neither
    // 52 nor 81 raw bytes. The last makeFile argument shifts the length word: 81 payload bytes
    // make a 97-byte file, so +1 stores 98 and the file is refused.
    const Case table[] = {
        { "Lumeno file of 97 bytes", Product::lumeno, [] { return makeFile (lumenoCode, makePayload (81)); }, true, 16 },
        { "Sarvo file of 68 bytes", Product::sarvo, [] { return makeFile (sarvoCode, makePayload (52)); }, true, 16 },
        { "Quillon file of 80 bytes", Product::quillon, [] { return makeFile (quillonCode, makePayload (64)); }, true, 16 },
        { "header only (16 bytes)", Product::lumeno, [] { return makeFile (lumenoCode, {}); }, false, 0 },
        { "header and one payload byte", Product::lumeno, [] { return makeFile (lumenoCode, makePayload (1)); }, true, 16 },
        { "length word one above", Product::lumeno, [] { return makeFile (lumenoCode, makePayload (81), 0x01000000, +1); }, false, 0 },
        { "length word one below", Product::sarvo, [] { return makeFile (sarvoCode, makePayload (52), 0x01000000, -1); }, false, 0 },
        { "Sarvo header read by Lumeno", Product::lumeno, [] { return makeFile (sarvoCode, makePayload (81)); }, false, 0 },
        { "Lumeno header read by Quillon", Product::quillon, [] { return makeFile (lumenoCode, makePayload (64)); }, false, 0 },
        { "Nimbel header read by Sarvo", Product::sarvo, [] { return makeFile (0x4d6d616c, makePayload (52)); }, false, 0 },
        { "version word 0", Product::lumeno, [] { return makeFile (lumenoCode, makePayload (81), 0); }, true, 16 },
        { "version word 0xffffffff", Product::quillon, [] { return makeFile (quillonCode, makePayload (64), 0xffffffffu); }, true, 16 },
        { "header with a payload of another length", Product::sarvo, [] { return makeFile (sarvoCode, makePayload (10)); }, true, 16 },
        { "Sarvo raw state of 52 bytes", Product::sarvo, [] { return makePayload (52); }, true, 0 },
        { "Sarvo raw state of 51 bytes", Product::sarvo, [] { return makePayload (51); }, false, 0 },
        { "Sarvo raw state of 53 bytes", Product::sarvo, [] { return makePayload (53); }, false, 0 },
        { "Quillon raw state of 64 bytes", Product::quillon, [] { return makePayload (64); }, true, 0 },
        { "52-byte raw state read by Quillon", Product::quillon, [] { return makePayload (52); }, false, 0 },
        { "Lumeno raw state of 81 bytes", Product::lumeno, [] { return makePayload (81); }, false, 0 },
        { "Lumeno raw state of 52 bytes", Product::lumeno, [] { return makePayload (52); }, false, 0 },
        { "raw state beginning with the magic", Product::sarvo, [&] { return sarvoRawWithMagic; }, false, 0 },
        { "empty file", Product::sarvo, [] { return Bytes {}; }, false, 0 },
        { "3 bytes", Product::sarvo, [] { return makePayload (3); }, false, 0 },
        { "the magic alone", Product::sarvo, [] { Bytes b; appendWord (b, 0x48617276); return b; }, false, 0 },
    };

    TemporaryFolder temporary;

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        const auto settings = settingsOf (row.reader);
        const PresetLibrary library (settings, temporary.folder.getChildFile ("data"));
        const auto bytes = row.bytes();
        // The name carries the reader's own extension, so a refusal comes from the content. Rows
        // of the same product reuse one path, so each write must fully replace the bytes of the
        // row before.
        const auto file = writeBytes (temporary.folder.getChildFile (juce::String ("case.") + settings.extension), bytes);

        EXPECT_EQ (library.isValidPresetFile (file), row.accepted);

        const auto payload = library.parsePresetData (bytes.data(), bytes.size());
        // Has to be an ASSERT, since the payload is dereferenced below. A mismatch ends the whole
        // test, so the rows after it do not run.
        ASSERT_EQ (payload.has_value(), row.accepted);

        if (row.accepted)
        {
            // An offset of 16 drops the header, leaving 81 of 97 bytes for the Lumeno file; an
            // offset of 0 expects a raw state back unchanged.
            EXPECT_EQ (toBytes (*payload), Bytes (bytes.begin() + static_cast<long> (row.payloadOffset), bytes.end()));
        }
    }
}

TEST (PresetFileAcceptance, AnyRawStateSizeAcceptsHeaderlessFilesOfEveryLengthAboveThree)
{
    auto settings = sarvoSettings();
    // Changes only this test's copy of the settings and lifts the exact-size rule for files
    // without a header.
    settings.rawStateSize = PresetFileFormat::anyRawStateSize;
    TemporaryFolder temporary;
    const PresetLibrary library (settings, temporary.folder);

    // 3 and 4 sit on either side of the boundary: the magic is four bytes long, so a shorter file
    // cannot even be checked for it.
    for (size_t size : { 3u, 4u, 7u, 52u, 300u })
    {
        SCOPED_TRACE (size);
        const auto bytes = makePayload (size);
        EXPECT_EQ (library.parsePresetData (bytes.data(), bytes.size()).has_value(), size > 3);
    }
}

TEST (PresetFileAcceptance, FilesAbove64KiBAreRefusedUnreadAndAt64KiBAccepted)
{
    TemporaryFolder temporary;
    const PresetLibrary library (lumenoSettings(), temporary.folder);

    // The limit counts the whole file, header included: 65520 payload bytes plus 16 give exactly
    // 65536, and one byte more gives 65537. Both length words are correct, so only the size can
    // tell the two files apart.
    const auto atLimit = writeBytes (temporary.folder.getChildFile ("at.lumenopreset"),
                                     makeFile (lumenoCode, makePayload (65536 - 16)));
    const auto aboveLimit = writeBytes (temporary.folder.getChildFile ("above.lumenopreset"),
                                        makeFile (lumenoCode, makePayload (65536 - 15)));

    EXPECT_TRUE (library.isValidPresetFile (atLimit));
    EXPECT_FALSE (library.isValidPresetFile (aboveLimit));
    // The plain loader refuses the file too, so the limit holds even where no preset rule is
    // applied.
    EXPECT_FALSE (ProductDataFolder::loadFile (aboveLimit).has_value());
}

TEST (PresetFileAcceptance, MissingFilesAndFoldersAreRefused)
{
    TemporaryFolder temporary;
    const PresetLibrary library (sarvoSettings(), temporary.folder);
    EXPECT_FALSE (library.isValidPresetFile (temporary.folder.getChildFile ("none.sarvopreset")));
    // A folder with the right extension exists on disk, so a check for mere existence would let it
    // through.
    temporary.folder.getChildFile ("folder.sarvopreset").createDirectory();
    EXPECT_FALSE (library.isValidPresetFile (temporary.folder.getChildFile ("folder.sarvopreset")));
}

TEST (PresetFileHeader, WritesMagicCodeVersionAndTotalLengthInFrontOfTheState)
{
    struct Case
    {
        Product product;
        size_t payloadSize;
        // Spelled out byte by byte instead of being built with makeFile, so a mistake in that
        // helper cannot hide the same mistake in the library.
        Bytes expectedHeader;
    };

    // The four words are little-endian: version 0x01000000 is stored as 0, 0, 0, 1. The last word
    // is the total length, not the payload's: 16 + 52 = 68 (0x44), 16 + 81 = 97 and 16 + 64 = 80.
    const Case table[] = {
        { Product::sarvo, 52, { 'v', 'r', 'a', 'H', 'h', 'i', 'x', 'M', 0, 0, 0, 1, 0x44, 0, 0, 0 } },
        { Product::lumeno, 81, { 'v', 'r', 'a', 'H', 'l', 'n', '8', 'V', 0, 0, 0, 1, 97, 0, 0, 0 } },
        { Product::quillon, 64, { 'v', 'r', 'a', 'H', 't', 't', 'n', 'R', 0, 0, 0, 1, 80, 0, 0, 0 } },
    };

    TemporaryFolder temporary;

    for (const auto& row : table)
    {
        const auto settings = settingsOf (row.product);
        SCOPED_TRACE (settings.productFolderName);
        const PresetLibrary library (settings, temporary.folder);

        const auto payload = makePayload (row.payloadSize, 7);
        auto block = toBlock (payload);
        // Works in place: the block grows by 16 bytes and the state moves behind the header, which
        // is why the untouched payload is kept for the comparisons.
        library.addFileHeader (block);

        auto expected = row.expectedHeader;
        expected.insert (expected.end(), payload.begin(), payload.end());
        EXPECT_EQ (toBytes (block), expected);

        // What is written reads back as the same payload.
        const auto back = library.parsePresetData (block.getData(), block.getSize());
        ASSERT_TRUE (back.has_value());
        EXPECT_EQ (toBytes (*back), payload);
    }
}
} // namespace
