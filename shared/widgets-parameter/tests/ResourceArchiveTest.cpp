// The asset archive: the reader against archives written by the packer and against archive
// bytes assembled here field by field, including damaged ones.
#include <HVResourceArchive.h>
#include <ResourceArchiveWriter.h>
#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

using namespace harvelin::parameter_widgets;

namespace
{
using Bytes = std::vector<unsigned char>;

// Stores the lowest byte first, whatever the machine's byte order: 0x12345678 becomes 78 56 34 12.
// The four bytes must already exist, since the vector is not grown.
void putLE32 (Bytes& bytes, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t> (i)] = static_cast<unsigned char> (v >> (8 * i));
}

// The name must fit the 64-byte field, and one byte has to stay free if the name is to be
// terminated. Nothing here checks that. The data is a std::string so that it can hold zero bytes.
struct HandEntry
{
    std::string name;
    std::string data;
};

/** An archive assembled by hand from the documented layout, data in entry order. */
Bytes handMadeArchive (const std::vector<HandEntry>& entries)
{
    const auto n = entries.size();
    // The index is a 32-byte header, then n names of 64 bytes, n offsets and n sizes of 4 bytes
    // each, which makes 32 + 72 * n. Filling it with zeros also supplies the terminators behind
    // the names and the unused rest of the header.
    Bytes bytes (32 + 72 * n, 0);
    bytes[0] = 'r'; bytes[1] = 'a'; bytes[2] = 'v'; bytes[3] = 'h';
    putLE32 (bytes, 4, static_cast<juce::uint32> (n));

    for (size_t i = 0; i < n; ++i)
    {
        std::memcpy (bytes.data() + 32 + 64 * i, entries[i].name.data(), entries[i].name.size());
        // The current size is where this entry's data is about to be appended, so the offset
        // counts from the start of the file. With two entries the index ends at 176: "alpha" goes
        // to 176 and the next entry to 181. The offset must be written before the insert below.
        putLE32 (bytes, 32 + 64 * n + 4 * i, static_cast<juce::uint32> (bytes.size()));
        putLE32 (bytes, 32 + 68 * n + 4 * i, static_cast<juce::uint32> (entries[i].data.size()));
        bytes.insert (bytes.end(), entries[i].data.begin(), entries[i].data.end());
    }

    return bytes;
}

/** Counts the reads that reach past the index, i.e. entry reads. */
class CountingStream : public juce::InputStream
{
public:
    CountingStream (Bytes bytesIn, int* entryReadsIn)
        : bytes (std::move (bytesIn)), entryReads (entryReadsIn) {}

    juce::int64 getTotalLength() override { return static_cast<juce::int64> (bytes.size()); }
    bool isExhausted() override { return position >= getTotalLength(); }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Positions outside the stream are clamped and still reported as success, so a reader
        // cannot rely on the return value to notice a bad offset.
        position = juce::jlimit<juce::int64> (0, getTotalLength(), newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        // A read starting at 0 is taken as the index read and not counted. One starting later
        // counts as an entry read. The pointer may be null when a test has no interest in the
        // count.
        if (position > 0 && entryReads != nullptr)
            ++*entryReads;

        // Limits the copy to what remains, so a read at the end returns 0 instead of running past
        // the vector.
        const auto count = static_cast<int> (std::min<juce::int64> (maxBytes, getTotalLength() - position));
        std::memcpy (destination, bytes.data() + position, static_cast<size_t> (count));
        position += count;
        return count;
    }

private:
    Bytes bytes;
    int* entryReads = nullptr;
    juce::int64 position = 0;
};

// The counter is used through a pointer for as long as the archive reads, so it has to be declared
// before the archive in the test.
HVResourceArchive archiveOf (Bytes bytes, int* entryReads = nullptr)
{
    return HVResourceArchive (std::make_unique<CountingStream> (std::move (bytes), entryReads));
}

std::string dataOf (HVResourceArchive& archive, const char* name)
{
    // Starts at -1 so that a getData which leaves the size untouched on failure is noticed: for a
    // missing entry it must be set to 0.
    int size = -1;
    const auto* data = archive.getData (name, size);

    if (data == nullptr)
    {
        EXPECT_EQ (size, 0) << name;
        return "<missing>";
    }

    // An entry that is found must not be empty, since an entry of size zero counts as missing. The
    // result is a copy and stays valid after the archive releases its data.
    EXPECT_GT (size, 0) << name;
    return std::string (data, static_cast<size_t> (size));
}

juce::MemoryBlock pngOf (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    // The Graphics object is a temporary that ends with this statement, so drawing is finished
    // before the image is encoded.
    juce::Graphics (image).fillAll (colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

std::string asString (const juce::MemoryBlock& block)
{
    // The length is passed explicitly because PNG and font data contain zero bytes, at which a
    // plain C string would end.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

Bytes asBytes (const juce::MemoryBlock& block)
{
    const auto* begin = static_cast<const unsigned char*> (block.getData());
    return Bytes (begin, begin + block.getSize());
}

struct TemporaryFolder
{
    juce::File folder = harvelin::testing::createUniqueTemporaryFolder ("paramkit-archive");
    // Cleanup sits in the destructor so that it also happens when an ASSERT leaves the test early.
    // Archives declared after the folder are destroyed first and have closed their file by then.
    ~TemporaryFolder() { folder.deleteRecursively(); }
};

void writeBytes (const juce::File& file, const Bytes& bytes)
{
    // A failed ASSERT returns from this helper only. The calling test is marked as failed but
    // carries on.
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}
} // namespace

TEST (HVResourceArchive, FindsEachEntryOfAHandMadeArchiveByExactName)
{
    auto archive = archiveOf (handMadeArchive ({ { "fond_all.png", "first" },
                                                 { "presets/btn.png", "second entry" },
                                                 { "fond_all.png", "shadowed" },
                                                 { "\xc3\xa9t\xc3\xa9.png", "utf-8 name" },
                                                 { "\xff.png", "not utf-8" } }));

    EXPECT_TRUE (archive.isOpen());
    // The count comes from the index, so the shadowed duplicate and the entry whose name cannot be
    // asked for are included.
    EXPECT_EQ (archive.getNumEntries(), 5);
    EXPECT_EQ (dataOf (archive, "fond_all.png"), "first");   // the first of a repeated name wins
    EXPECT_EQ (dataOf (archive, "presets/btn.png"), "second entry");
    EXPECT_EQ (dataOf (archive, "Fond_all.png"), "<missing>"); // names are case-sensitive
    EXPECT_EQ (dataOf (archive, "fond_all"), "<missing>");     // no prefix matches
    EXPECT_EQ (dataOf (archive, "fond_all.png.bak"), "<missing>");
    EXPECT_EQ (dataOf (archive, ""), "<missing>");
    EXPECT_EQ (dataOf (archive, nullptr), "<missing>");
    EXPECT_EQ (dataOf (archive, "\xc3\xa9t\xc3\xa9.png"), "utf-8 name");
    EXPECT_EQ (dataOf (archive, "\xff.png"), "<missing>"); // names must be UTF-8
}

TEST (HVResourceArchive, WriterOutputIsTheDocumentedLayoutByteForByte)
{
    const auto written = writeResourceArchive ({ { "a.png", juce::MemoryBlock ("xyz", 3) },
                                                 { "fonts/b.ttf", juce::MemoryBlock ("0123456789", 10) } });
    ASSERT_TRUE (written.has_value());
    // Comparing whole files covers the header, the zero padding, the offsets and the data order
    // together. It works because the helper above builds its bytes independently of the writer.
    EXPECT_EQ (asBytes (*written), handMadeArchive ({ { "a.png", "xyz" }, { "fonts/b.ttf", "0123456789" } }));
}

TEST (HVResourceArchive, WriterRefusesNamesTheIndexCannotHold)
{
    // The name of 64 bytes would leave no room for the terminator. The third name needs its
    // explicit length of 3, otherwise it would end at the zero byte and become the valid name "a".
    const std::vector<std::string> refused { "", std::string (64, 'n'), std::string ("a\0b", 3), "\xff.png" };

    for (const auto& name : refused)
        EXPECT_FALSE (writeResourceArchive ({ { name, juce::MemoryBlock ("x", 1) } }).has_value())
            << name.size();

    EXPECT_TRUE (writeResourceArchive ({ { std::string (63, 'n'), juce::MemoryBlock ("x", 1) } }).has_value());
}

TEST (HVResourceArchive, NamesOfSixtyThreeBytesMatchAndLongerAskedNamesNever)
{
    const std::string longest (63, 'q');
    auto bytes = handMadeArchive ({ { longest, "long" }, { "other", "data" } });
    auto archive = archiveOf (bytes);

    EXPECT_EQ (dataOf (archive, longest.c_str()), "long");
    // Its first 63 bytes equal the stored name, so a comparison that stops after 63 bytes would
    // wrongly find the entry. The whole asked name has to match.
    const std::string tooLong (64, 'q');
    EXPECT_EQ (dataOf (archive, tooLong.c_str()), "<missing>");
    const std::string muchLonger (200, 'q');
    EXPECT_EQ (dataOf (archive, muchLonger.c_str()), "<missing>");
}

TEST (HVResourceArchive, NameFieldWithoutTerminatorMatchesNothing)
{
    auto bytes = handMadeArchive ({ { std::string (63, 'z'), "data" } });
    // Byte 95 is the last one of the first name field. Without a zero there, searching for the end
    // of the name would run on into the offset table, so the field must be rejected as a name.
    bytes[32 + 63] = 'z'; // all 64 bytes of the field are name

    auto archive = archiveOf (bytes);
    EXPECT_EQ (dataOf (archive, std::string (63, 'z').c_str()), "<missing>");
    EXPECT_EQ (dataOf (archive, std::string (64, 'z').c_str()), "<missing>");
}

TEST (HVResourceArchive, EmptyArchiveOpensWithAThirtyTwoByteIndexAndFindsNothing)
{
    const auto bytes = handMadeArchive ({});
    ASSERT_EQ (bytes.size(), 32u);

    auto archive = archiveOf (bytes);
    EXPECT_TRUE (archive.isOpen());
    EXPECT_EQ (archive.getNumEntries(), 0);
    EXPECT_EQ (dataOf (archive, "fond_all.png"), "<missing>");
}

TEST (HVResourceArchive, DamagedArchivesNeverReadPastWhatTheFileHolds)
{
    // The undamaged file is 187 bytes long: the index takes 176, "alpha" lies at 176 to 180 and
    // "bravo!" at 181 to 186. The damaged numbers below are chosen against these limits.
    const auto good = handMadeArchive ({ { "a", "alpha" }, { "b", "bravo!" } });
    const size_t n = 2;
    const auto offsetAt = [] (size_t i) { return 32 + 64 * n + 4 * i; };
    const auto sizeAt = [] (size_t i) { return 32 + 68 * n + 4 * i; };

    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> damage;
        std::string expectedA;
        std::string expectedB;
    };

    // A count of 3 needs an index of 248 bytes, more than the file has, so no entry is usable.
    // Size 7 for the second entry would end at 188, one byte too far. Damage to a single entry
    // must leave the other readable. The last case is allowed: offset 4 with size 6 lies inside
    // the file and returns the count 2 followed by header zeros.
    const std::vector<Case> cases {
        { "wrong magic", [] (Bytes& b) { b[0] = 'R'; }, "<missing>", "<missing>" },
        { "count beyond the file", [] (Bytes& b) { putLE32 (b, 4, 3); }, "<missing>", "<missing>" },
        { "huge count", [] (Bytes& b) { putLE32 (b, 4, 0xffffffffu); }, "<missing>", "<missing>" },
        { "negative offset", [&] (Bytes& b) { putLE32 (b, offsetAt (0), 0xfffffff0u); }, "<missing>", "bravo!" },
        { "offset past the end", [&] (Bytes& b) { putLE32 (b, offsetAt (0), 100000); }, "<missing>", "bravo!" },
        { "offset at the end", [&] (Bytes& b) { putLE32 (b, offsetAt (0), static_cast<juce::uint32> (b.size())); }, "<missing>", "bravo!" },
        { "negative size", [&] (Bytes& b) { putLE32 (b, sizeAt (0), 0x80000000u); }, "<missing>", "bravo!" },
        { "zero size", [&] (Bytes& b) { putLE32 (b, sizeAt (0), 0); }, "<missing>", "bravo!" },
        { "size one past the end", [&] (Bytes& b) { putLE32 (b, sizeAt (1), 7); }, "alpha", "<missing>" },
        { "size and offset overflowing together", [&] (Bytes& b) {
              // In 32-bit signed arithmetic the sum of these two wraps to -2, which would pass a
              // check against the file's end. The check has to be done in a wider type or without
              // adding.
              putLE32 (b, offsetAt (1), 0x7fffffffu); putLE32 (b, sizeAt (1), 0x7fffffffu); }, "alpha", "<missing>" },
        { "entry overlapping the index", [&] (Bytes& b) { putLE32 (b, offsetAt (1), 4); }, "alpha", std::string ("\x02\0\0\0\0\0", 6) },
    };

    for (const auto& c : cases)
    {
        auto bytes = good;
        c.damage (bytes);
        auto archive = archiveOf (bytes);
        // Being open says that there is a stream to read from, not that its contents are valid, so
        // even a wrong magic leaves this true.
        EXPECT_TRUE (archive.isOpen()) << c.what;
        EXPECT_EQ (dataOf (archive, "a"), c.expectedA) << c.what;
        EXPECT_EQ (dataOf (archive, "b"), c.expectedB) << c.what;
    }
}

TEST (HVResourceArchive, EntriesAboveTheSizeLimitAreMissingUnread)
{
    // A stream as long as the entry claims (zeros beyond the index), so only the limit refuses it.
    struct LongStream : CountingStream
    {
        using CountingStream::CountingStream;
        // Being virtual, this length also governs the clamping in the base class, which then no
        // longer knows where its real bytes end.
        juce::int64 getTotalLength() override { return juce::int64 (200) * 1024 * 1024; }
        int read (void* destination, int maxBytes) override
        {
            const auto at = getPosition();
            const auto stored = static_cast<juce::int64> (storedSize);

            if (at < stored)
            {
                // The request is cut to the stored bytes for that reason: the base class would
                // otherwise copy up to the claimed 200 MiB and run past its vector.
                const auto count = CountingStream::read (destination, std::min (maxBytes, static_cast<int> (stored - at)));
                where += count;
                return count;
            }

            std::memset (destination, 0, static_cast<size_t> (maxBytes));
            // Reading zeros has to advance both positions, the one kept here and the one in the
            // base class. setPosition updates them together.
            setPosition (at + maxBytes);
            return maxBytes;
        }
        bool setPosition (juce::int64 p) override { where = p; return CountingStream::setPosition (p); }
        juce::int64 getPosition() override { return where; }
        juce::int64 where = 0;
        size_t storedSize = 0;
    };

    auto bytes = handMadeArchive ({ { "big", "x" }, { "limit", "y" } });
    // The two names end at 160 and the + 8 skips the two offsets, so the sizes lie at 168 and 172.
    // One is set just above the limit and the other exactly on it.
    putLE32 (bytes, 32 + 128 + 4 * 0 + 8, static_cast<juce::uint32> (maxEntrySize) + 1); // size of "big"
    putLE32 (bytes, 32 + 128 + 4 * 1 + 8, static_cast<juce::uint32> (maxEntrySize));     // size of "limit"

    int reads = 0;
    auto stream = std::make_unique<LongStream> (bytes, &reads);
    // Must be set before the archive takes the stream and reads the index. With 0 here, the index
    // would be read as zeros.
    stream->storedSize = bytes.size();
    HVResourceArchive archive (std::move (stream));
    int size = 0;
    EXPECT_EQ (archive.getData ("big", size), nullptr);
    // The size in the index is enough to refuse the entry, so its data must not be touched or
    // memory filled for it.
    EXPECT_EQ (reads, 0);
    EXPECT_NE (archive.getData ("limit", size), nullptr);
    EXPECT_EQ (size, maxEntrySize);
}

TEST (HVResourceArchive, EveryTruncationGivesWholeEntriesOrNone)
{
    const auto good = handMadeArchive ({ { "a", "alpha" }, { "b", "bravo!" } });

    // Runs up to and including the full length, so the last round is the undamaged file.
    for (size_t length = 0; length <= good.size(); ++length)
    {
        const Bytes cut (good.begin(), good.begin() + static_cast<std::ptrdiff_t> (length));
        auto archive = archiveOf (cut);
        // The index counts as a whole: with one byte less than 176 there are no entries. After
        // that, the first entry appears at 181 bytes and the second at 187, when its last byte is
        // present.
        const bool indexComplete = length >= 32 + 72 * 2;
        EXPECT_EQ (archive.getNumEntries(), indexComplete ? 2 : 0) << length;
        EXPECT_EQ (dataOf (archive, "a"), length >= 32 + 144 + 5 ? "alpha" : "<missing>") << length;
        EXPECT_EQ (dataOf (archive, "b"), length == good.size() ? "bravo!" : "<missing>") << length;
    }
}

TEST (HVResourceArchive, CachedEntryIsReadOnceUntilReleased)
{
    int entryReads = 0;
    auto archive = archiveOf (handMadeArchive ({ { "a", "alpha" } }), &entryReads);

    int size1 = 0, size2 = 0;
    const auto* first = archive.getData ("a", size1);
    const auto* second = archive.getData ("a", size2);
    // Equal pointers show that the second call returned the cached bytes and not a new copy.
    EXPECT_EQ (first, second);
    EXPECT_EQ (size2, 5);
    EXPECT_EQ (entryReads, 1);

    // From here on the two pointers above must not be read, since the bytes they refer to have
    // been released. Asking again causes a second read.
    archive.releaseData ("a");
    archive.releaseData ("not cached"); // changes nothing
    EXPECT_EQ (dataOf (archive, "a"), "alpha");
    EXPECT_EQ (entryReads, 2);
}

TEST (HVResourceArchive, ImagesAreReadAgainOnEveryLoadAndFontsOnce)
{
    const auto png = pngOf (juce::Colours::red, 6, 4);
    const auto fontBytes = std::string ("not a font, but bytes all the same");
    int entryReads = 0;
    auto archive = archiveOf (handMadeArchive ({ { "i.png", asString (png) }, { "f.ttf", fontBytes } }), &entryReads);

    const auto image1 = loadImageFromArchive (archive, "i.png");
    const auto image2 = loadImageFromArchive (archive, "i.png");
    // Two loads give two reads, so the encoded bytes of an image do not stay in the cache once it
    // is decoded.
    EXPECT_EQ (entryReads, 2);
    ASSERT_TRUE (image1.isValid());
    EXPECT_EQ (image2.getWidth(), 6);
    EXPECT_EQ (image2.getHeight(), 4);
    EXPECT_EQ (image1.getPixelAt (3, 2).getARGB(), juce::Colours::red.getARGB());

    // Translucent pixels decode exactly as the framework's own decoder gives them for a valid PNG.
    juce::Image gradient (juce::Image::ARGB, 16, 16, true);
    // Red and green rise along the two axes and alpha runs from 0 to 255, so the pixels include
    // fully transparent, translucent and opaque ones.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            gradient.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (x * 16), static_cast<juce::uint8> (y * 16),
                                                     static_cast<juce::uint8> (200), static_cast<juce::uint8> (x * 16 + y)));
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat().writeImageToStream (gradient, encoded);
    // The decoded image is compared with this one and not with the gradient, because JUCE keeps
    // ARGB pixels premultiplied and translucent colours lose precision on the way.
    const auto reference = juce::ImageFileFormat::loadFrom (encoded.getData(), encoded.getDataSize());
    auto other = archiveOf (handMadeArchive ({ { "t.png", asString (encoded.getMemoryBlock()) } }));
    const auto decoded = loadImageFromArchive (other, "t.png");
    ASSERT_TRUE (decoded.isValid());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ (decoded.getPixelAt (x, y).getARGB(), reference.getPixelAt (x, y).getARGB()) << x << "," << y;

    loadFontFromArchive (archive, "f.ttf");
    loadFontFromArchive (archive, "f.ttf");
    // Only one more read for two font loads: the font's bytes stay cached, even though they are
    // not a usable font.
    EXPECT_EQ (entryReads, 3);
}

TEST (HVResourceArchive, BrokenOrMissingImageEntriesGiveInvalidImages)
{
    const auto png = asString (pngOf (juce::Colours::blue, 8, 8));
    auto hugeClaim = png;
    // In a PNG the width is the big-endian number at byte 16, after the signature of 8 bytes and
    // the length and type of the first chunk. The bytes 00 01 86 a0 are 100000. The explicit
    // length is needed because the first one is zero.
    hugeClaim.replace (16, 4, std::string ("\x00\x01\x86\xa0", 4)); // width 100000
    auto damagedData = png;
    // Signature and header chunk take the first 33 bytes and stay intact, so the data is still
    // recognised as a PNG and the failure has to come from the chunks after them.
    for (size_t i = 33; i < damagedData.size(); ++i)
        damagedData[i] = static_cast<char> (i * 37);

    auto archive = archiveOf (handMadeArchive ({ { "four", "\x89PNG" },
                                                 { "truncated", png.substr (0, png.size() / 2) },
                                                 { "huge", hugeClaim },
                                                 { "garbage", damagedData },
                                                 { "text", "plain text, not an image" },
                                                 { "good", png } }));

    for (const auto* name : { "four", "truncated", "huge", "garbage", "text", "missing" })
        EXPECT_FALSE (loadImageFromArchive (archive, name).isValid()) << name;

    // The valid entry is loaded last from the same archive, so the failures before it must not
    // have upset the reader.
    EXPECT_TRUE (loadImageFromArchive (archive, "good").isValid());
}

TEST (HVResourceArchive, FontEntryBecomesItsTypefaceAndBadOnesTheDefaultFont)
{
    const auto fontFile = juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    if (! fontFile.existsAsFile())
        GTEST_SKIP() << "needs fonts-dejavu-core";

    juce::MemoryBlock fontData;
    ASSERT_TRUE (fontFile.loadFileAsData (fontData));
    auto archive = archiveOf (handMadeArchive ({ { "Sans.ttf", asString (fontData) }, { "bad.ttf", std::string (300, 'x') } }));

    const auto font = loadFontFromArchive (archive, "Sans.ttf");
    EXPECT_EQ (font.getTypefacePtr()->getName(), "DejaVu Sans");

    // The default typeface depends on the machine, so its name is asked for and not written down.
    // A broken font and a missing one must both fall back to it.
    const auto defaultName = juce::Font().getTypefacePtr()->getName();
    EXPECT_EQ (loadFontFromArchive (archive, "bad.ttf").getTypefacePtr()->getName(), defaultName);
    EXPECT_EQ (loadFontFromArchive (archive, "missing.ttf").getTypefacePtr()->getName(), defaultName);

    int size = 0;
    EXPECT_NE (archive.getData ("Sans.ttf", size), nullptr); // still cached
}

TEST (HVResourceArchive, FilesThatAreMissingOrNotRegularLeaveTheArchiveClosed)
{
    TemporaryFolder temp;
    // An empty path, a file that does not exist and a folder: none of them can be read as a file.
    const auto cases = { juce::File(), temp.folder.getChildFile ("missing.hva"), temp.folder };

    for (const auto& file : cases)
    {
        HVResourceArchive archive (file);
        EXPECT_FALSE (archive.isOpen()) << file.getFullPathName();
        EXPECT_EQ (dataOf (archive, "a"), "<missing>");
    }

    const auto notAnArchive = temp.folder.getChildFile ("text.hva");
    // 100 bytes are more than the header needs, so it is the content that makes this file unusable
    // and not its length. It still opens, in contrast to the cases above.
    writeBytes (notAnArchive, Bytes (100, 'x'));
    HVResourceArchive archive (notAnArchive);
    EXPECT_TRUE (archive.isOpen());
    EXPECT_EQ (dataOf (archive, "a"), "<missing>");
}

TEST (HVResourceArchive, FileShrunkAfterOpeningGivesMissingEntries)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("Assets.hva");
    const auto bytes = handMadeArchive ({ { "a", "alpha" }, { "b", "bravo!" } });
    writeBytes (file, bytes);

    // The index is read while the file is complete. The shortening afterwards therefore meets an
    // archive that still believes in both entries.
    HVResourceArchive archive (file);
    ASSERT_EQ (archive.getNumEntries(), 2);

    {
        // Replacing the file with shorter data would put a new file in its place and leave the
        // open archive on the old one. The inner scope closes this stream before the archive reads
        // again.
        juce::FileOutputStream out (file); // the same file, cut short in place
        ASSERT_TRUE (out.openedOk());
        // Cuts 187 bytes to 184. The first entry ends at 181 and survives, while the second needs
        // all 187 and must be missing rather than returned in part.
        ASSERT_TRUE (out.setPosition (static_cast<juce::int64> (bytes.size() - 3)));
        ASSERT_TRUE (out.truncate().wasOk());
    }
    ASSERT_EQ (file.getSize(), static_cast<juce::int64> (bytes.size() - 3));
    EXPECT_EQ (dataOf (archive, "a"), "alpha");
    EXPECT_EQ (dataOf (archive, "b"), "<missing>");
}

TEST (HVResourceArchive, DataFileIsFoundOnlyWhenEveryStepExists)
{
    TemporaryFolder temp;
    // Points the lookup at the temporary folder, replacing any value already set, so the result
    // does not depend on the data of the user running the test.
    ASSERT_EQ (::setenv ("XDG_DATA_HOME", temp.folder.getFullPathName().toRawUTF8(), 1), 0);

    const auto product = temp.folder.getChildFile ("Harvelin").getChildFile ("Lumeno");
    // The folder's path is given even though nothing exists there yet. The functions for files
    // check for existence and answer with an empty File.
    EXPECT_EQ (getProductDataFolder ("Lumeno"), product);
    EXPECT_EQ (getProductDataFile ("Lumeno", "appdata/Assets.hva"), juce::File()); // no folder yet

    ASSERT_TRUE (product.getChildFile ("appdata").createDirectory());
    EXPECT_EQ (getProductDataFile ("Lumeno", "appdata/Assets.hva"), juce::File()); // no archive yet
    // A folder is accepted as a result as well as a file, and an empty relative path gives the
    // product folder itself.
    EXPECT_EQ (getProductDataFile ("Lumeno", "appdata"), product.getChildFile ("appdata"));
    EXPECT_EQ (getProductDataFile ("Lumeno", ""), product);

    writeBytes (product.getChildFile ("appdata/Assets.hva"), handMadeArchive ({}));
    EXPECT_EQ (getProductDataFile ("Lumeno", "appdata/Assets.hva"), product.getChildFile ("appdata/Assets.hva"));
    EXPECT_EQ (getProductDataFile ("Nimbel", "appdata/Assets.hva"), juce::File());
    EXPECT_EQ (getDataFileBelow (juce::File(), "appdata"), juce::File());
}

#ifdef HARVELIN_ASSET_PACKER
namespace
{
int runPacker (const juce::StringArray& arguments)
{
    // Arguments are passed as a list, so one containing spaces, such as the odd one in the failure
    // test, reaches the packer as a single argument.
    juce::StringArray command { HARVELIN_ASSET_PACKER };
    command.addArray (arguments);
    juce::ChildProcess packer;

    // The flags of 0 capture no output, so the packer cannot stall on a pipe that nobody empties.
    // The result -1 for a failed start differs from the exit codes 0, 1 and 2 that the tests
    // expect.
    if (! packer.start (command, 0))
        return -1;

    packer.waitForProcessToFinish (60000);
    return static_cast<int> (packer.getExitCode());
}
} // namespace

TEST (HVResourceArchive, PackerWritesWhatTheReaderReads)
{
    TemporaryFolder temp;
    const auto image = temp.folder.getChildFile ("knob.png");
    const auto font = temp.folder.getChildFile ("font.ttf");
    const auto png = pngOf (juce::Colours::green, 5, 7);
    ASSERT_TRUE (image.replaceWithData (png.getData(), png.getSize()));
    ASSERT_TRUE (font.replaceWithText ("font bytes"));

    // Neither of the two folders in this path exists yet, so the packer has to create them.
    const auto target = temp.folder.getChildFile ("data/appdata/Assets.hva");
    // The target comes first, followed by pairs of entry name and source file. The names in the
    // archive are independent of the names on disk.
    ASSERT_EQ (runPacker ({ target.getFullPathName(), "Knob_top.png", image.getFullPathName(),
                            "fonts/Inter-Regular.ttf", font.getFullPathName() }), 0);

    HVResourceArchive archive (target);
    EXPECT_EQ (archive.getNumEntries(), 2);
    EXPECT_EQ (dataOf (archive, "fonts/Inter-Regular.ttf"), "font bytes");
    const auto decoded = loadImageFromArchive (archive, "Knob_top.png");
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 5);
    EXPECT_EQ (decoded.getPixelAt (2, 3).getARGB(), juce::Colours::green.getARGB());
}

TEST (HVResourceArchive, FailedPackerRunKeepsTheOldArchive)
{
    TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("Assets.hva");
    const auto old = handMadeArchive ({ { "old", "kept" } });
    writeBytes (target, old);
    const auto source = temp.folder.getChildFile ("x.png");
    // This source exists, so the first run below can fail only because of its 64-byte name.
    ASSERT_TRUE (source.replaceWithText ("x"));

    // A refused name and an unreadable source both end with 1, a wrong number of arguments with 2.
    // In each case the target must still hold the old archive.
    EXPECT_EQ (runPacker ({ target.getFullPathName(), juce::String::repeatedString ("n", 64), source.getFullPathName() }), 1);
    EXPECT_EQ (runPacker ({ target.getFullPathName(), "a.png", temp.folder.getChildFile ("missing.png").getFullPathName() }), 1);
    EXPECT_EQ (runPacker ({ target.getFullPathName(), "odd argument count" }), 2);

    HVResourceArchive archive (target);
    EXPECT_EQ (dataOf (archive, "old"), "kept");
    // The two files are the archive and the source.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles), 2); // no temporary left
}
#endif

#ifdef HARVELIN_PACKED_TEST_ARCHIVE
TEST (HVResourceArchive, ArchivePackedByTheBuildHoldsItsFilesInOrder)
{
    HVResourceArchive archive (juce::File (HARVELIN_PACKED_TEST_ARCHIVE));
    ASSERT_TRUE (archive.isOpen());
    EXPECT_EQ (archive.getNumEntries(), 2);

    const juce::File sources (HARVELIN_PACKED_TEST_SOURCES);

    // Looking entries up by name proves that each is there with the bytes of its source file,
    // which are read at run time. The sources therefore have to be unchanged since the archive was
    // packed.
    for (const auto* file : { "CMakeLists.txt", "BackgroundTest.cpp" })
    {
        juce::MemoryBlock expected;
        ASSERT_TRUE (sources.getChildFile (file).loadFileAsData (expected));
        // Kept in a variable because the raw UTF-8 pointer passed below is valid only while the
        // string exists.
        const auto name = juce::String ("sources/") + file;
        EXPECT_EQ (dataOf (archive, name.toRawUTF8()), asString (expected)) << file;
    }
}
#endif
