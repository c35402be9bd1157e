// Every product's identity as hosts, projects and preset files already hold it: the generated
// identity headers and the preset settings built from them, against the values written here.
#include <HobrinIdentity.h>
#include <LumenoFactoryPresets.h>
#include <LumenoIdentity.h>
#include <MarvonIdentity.h>
#include <NimbelIdentity.h>
#include <OstrelIdentity.h>
#include <QuillonFactoryPresets.h>
#include <QuillonIdentity.h>
#include <SarvoFactoryPresets.h>
#include <SarvoIdentity.h>
#include <TobrakIdentity.h>
#include <ZentorIdentity.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// One product's values gathered so that a whole row compares with a single EXPECT_EQ. The struct
// is an aggregate filled by position, so the member order has to match both HARVELIN_IDENTITY_OF
// and the literal rows below. Neighbouring members often share a type, so swapping name and maker
// in one place would still compile.
struct Identity
{
    // Held as std::string, so that == compares the text; two const char* members would compare
    // addresses.
    std::string name, maker;
    juce::uint32 makerCode, pluginCode;
    std::string version;
    juce::uint32 versionCode;
    std::string bundleId, dataFolderName, appGroupId;
};

// EXPECT_EQ finds this by argument-dependent lookup. A member added to Identity has to be added
// here too, otherwise a difference in it goes unnoticed.
bool operator== (const Identity& a, const Identity& b)
{
    return a.name == b.name && a.maker == b.maker && a.makerCode == b.makerCode && a.pluginCode == b.pluginCode
           && a.version == b.version && a.versionCode == b.versionCode && a.bundleId == b.bundleId
           && a.dataFolderName == b.dataFolderName && a.appGroupId == b.appGroupId;
}

// GoogleTest calls this to print both sides of a failed comparison, in place of a raw byte dump.
// std::hex stays set on the stream, so the codes after it, versionCode included, come out in
// hexadecimal.
void PrintTo (const Identity& i, std::ostream* os)
{
    *os << i.name << " " << i.maker << std::hex << " maker 0x" << i.makerCode << " code 0x" << i.pluginCode << " "
        << i.version << " 0x" << i.versionCode << " " << i.bundleId << " " << i.dataFolderName << " " << i.appGroupId;
}

// A macro because its argument is a namespace, which no function or template can take: zentor
// expands to zentor::identity::name and so on.
#define HARVELIN_IDENTITY_OF(product)                                                                      \
    Identity                                                                                               \
    {                                                                                                      \
        product::identity::name, product::identity::maker, product::identity::makerCode,                   \
            product::identity::pluginCode, product::identity::version, product::identity::versionCode,     \
            product::identity::bundleId, product::identity::dataFolderName, product::identity::appGroupId  \
    }

TEST (ProductIdentity, NamesCodesAndVersionsAreTheOnesHostsStore)
{
    // Four-character codes hold the first character in the highest byte: H 0x48, a 0x61, r 0x72, v
    // 0x76 give 0x48617276.
    constexpr juce::uint32 harv = 0x48617276; // 'Harv'
    // Each pair holds the generated values first and the expected literals second. The version
    // code has one byte each for minor and patch below the major number, so "1.2.1" is 0x10201; a
    // version change touches both columns. String comparison is case-sensitive, and the bundle ids
    // differ in case between products, so their spelling matters.
    const std::pair<Identity, Identity> rows[] = {
        { HARVELIN_IDENTITY_OF (zentor), { "Zentor", "Harvelin", harv, 0x7a656e74 /* zent */, "1.0.3", 0x10003, "com.Harvelin.ZentorPlugin", "Zentor", "group.harvelin.zentor" } },
        { HARVELIN_IDENTITY_OF (ostrel), { "Ostrel", "Harvelin", harv, 0x6f73746c /* ostl */, "1.0.4", 0x10004, "com.Harvelin.OstrelPlugin", "Ostrel", "group.harvelin.ostrel" } },
        { HARVELIN_IDENTITY_OF (tobrak), { "Tobrak", "Harvelin", harv, 0x586d6236 /* Xmb6 */, "1.0.2", 0x10002, "com.harvelin.tobrak", "Tobrak", "group.harvelin.tobrak" } },
        { HARVELIN_IDENTITY_OF (hobrin), { "Hobrin", "Harvelin", harv, 0x486f6272 /* Hobr */, "1.0.4", 0x10004, "com.Harvelin.HobrinPlugin", "Hobrin", "group.harvelin.hobrin" } },
        { HARVELIN_IDENTITY_OF (nimbel), { "Nimbel", "Harvelin", harv, 0x4d6d616c /* Mmal */, "1.2.1", 0x10201, "com.Harvelin.NimbelPlugin", "Nimbel", "group.harvelin.nimbel" } },
        { HARVELIN_IDENTITY_OF (quillon), { "Quillon", "Harvelin", harv, 0x526e7474 /* Rntt */, "1.2.1", 0x10201, "com.Harvelin.QuillonPlugin", "Quillon", "group.harvelin.quillon" } },
        { HARVELIN_IDENTITY_OF (sarvo), { "Sarvo", "Harvelin", harv, 0x4d786968 /* Mxih */, "1.0.3", 0x10003, "com.harvelin.sarvo", "Sarvo", "group.harvelin.sarvo" } },
        { HARVELIN_IDENTITY_OF (lumeno), { "Lumeno", "Harvelin", harv, 0x56386e6c /* V8nl */, "1.0.0", 0x10000, "com.harvelin.lumeno", "Lumeno", "group.harvelin.lumeno" } },
        { HARVELIN_IDENTITY_OF (marvon), { "Marvon", "Harvelin", harv, 0x6d72766e /* mrvn */, "1.0.3", 0x10003, "com.Harvelin.MarvonPlugin", "Marvon", "group.harvelin.marvon" } },
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every product that
    // differs.
    for (const auto& [actual, expected] : rows)
        EXPECT_EQ (actual, expected);

    // The VST2 unique id of the products that build VST2.
    EXPECT_EQ (zentor::identity::vst2UniqueId, 0x7a656e74u);
    EXPECT_EQ (marvon::identity::vst2UniqueId, 0x6d72766eu);
}

// Five integers of one type, filled by position: a swapped pair compiles, so keep this order in
// step with HARVELIN_AAX_IDENTITY_OF and the rows.
struct AaxIdentity
{
    juce::uint32 manufacturerCode, productCode;
    juce::uint32 mono, stereo, audioSuite; // plug-in ids; 0: the framework's id of the layout
};

bool operator== (const AaxIdentity& a, const AaxIdentity& b)
{
    return a.manufacturerCode == b.manufacturerCode && a.productCode == b.productCode && a.mono == b.mono
           && a.stereo == b.stereo && a.audioSuite == b.audioSuite;
}

// No name is printed here; the product code tells which row failed.
void PrintTo (const AaxIdentity& i, std::ostream* os)
{
    *os << std::hex << "manufacturer 0x" << i.manufacturerCode << " product 0x" << i.productCode << " ids 0x" << i.mono
        << " 0x" << i.stereo << " 0x" << i.audioSuite;
}

// Flattens the nested aaxPluginIds into the three id members of AaxIdentity.
#define HARVELIN_AAX_IDENTITY_OF(product)                                                                  \
    AaxIdentity                                                                                            \
    {                                                                                                      \
        product::identity::aaxManufacturerCode, product::identity::aaxProductCode,                         \
            product::identity::aaxPluginIds.mono, product::identity::aaxPluginIds.stereo,                  \
            product::identity::aaxPluginIds.audioSuite                                                     \
    }

TEST (ProductIdentity, AaxIdentifiersAreTheRecordedOnes)
{
    // Packed like harv; jcaa and jcab differ only in the last byte, 0x61 against 0x62.
    constexpr juce::uint32 harv = 0x48617276, jcaa = 0x6a636161, jcab = 0x6a636162, jyaa = 0x6a796161;
    // The product codes repeat the pluginCode values of the first test. A 0 is compared like any
    // other value, so a product that gains an explicit id for that layout fails here until its row
    // changes.
    const std::pair<AaxIdentity, AaxIdentity> rows[] = {
        { HARVELIN_AAX_IDENTITY_OF (zentor), { harv, 0x7a656e74, jcaa, jcab, jyaa } },
        { HARVELIN_AAX_IDENTITY_OF (ostrel), { harv, 0x6f73746c, jcaa, jcab, jyaa } },
        { HARVELIN_AAX_IDENTITY_OF (tobrak), { harv, 0x586d6236, 0, 0, 0 } },
        { HARVELIN_AAX_IDENTITY_OF (hobrin), { harv, 0x486f6272, jcaa, jcab, jyaa } },
        { HARVELIN_AAX_IDENTITY_OF (nimbel), { harv, 0x4d6d616c, jcaa, jcab, 0 } },
        { HARVELIN_AAX_IDENTITY_OF (quillon), { harv, 0x526e7474, jcaa, jcab, jyaa } },
        { HARVELIN_AAX_IDENTITY_OF (sarvo), { harv, 0x4d786968, jcaa, jcab, jyaa } },
        { HARVELIN_AAX_IDENTITY_OF (marvon), { harv, 0x6d72766e, jcaa, jcab, jyaa } },
    };
    for (const auto& [actual, expected] : rows)
        EXPECT_EQ (actual, expected);

    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ (sarvo::identity::aaxEffectIdentifier, "com.harvelin.sarvo");
    EXPECT_STREQ (tobrak::identity::aaxEffectIdentifier, "com.harvelin.tobrak");
    EXPECT_EQ (sarvo::identity::aaxCategory, 64); // AAX_ePlugInCategory_Harmonic
}

TEST (ProductPresetSettings, MatchTheFilesTheProductsWriteAndRead)
{
    struct Row
    {
        harvelin::presets::PresetProduct settings;
        const char* folder;
        const char* group;
        const char* extension;
        int rawSize;
        juce::uint32 code;
    };
    // The extension is written out for each product since it need not follow the folder name:
    // Quillon's is "qulpreset".
    const Row rows[] = {
        { lumeno::presetProduct(), "Lumeno", "group.harvelin.lumeno", "lumenopreset", 0, 0x56386e6c },
        { sarvo::presetProduct(), "Sarvo", "group.harvelin.sarvo", "sarvopreset", 52, 0x4d786968 },
        { quillon::presetProduct(), "Quillon", "group.harvelin.quillon", "qulpreset", 64, 0x526e7474 },
    };
    for (const auto& row : rows)
    {
        // Adds the folder name to any failure in this pass; the checks below are the same lines
        // for every row.
        SCOPED_TRACE (row.folder);
        EXPECT_EQ (row.settings.productFolderName, row.folder);
        EXPECT_EQ (row.settings.appGroupId, row.group);
        EXPECT_EQ (row.settings.extension, row.extension);
        EXPECT_EQ (row.settings.rawStateSize, row.rawSize);
        EXPECT_EQ (row.settings.pluginCode, row.code);
        EXPECT_EQ (row.settings.formatVersion, 0x01000000u);
        EXPECT_EQ (row.settings.factoryFolderName, "Factory Presets");
        EXPECT_EQ (row.settings.userFolderName, "User Presets");
        // Only the last two path components are checked, for example Harvelin/Lumeno; what stands
        // above them is left open.
        EXPECT_EQ (row.settings.dataFolder().getFileName(), row.folder);
        EXPECT_EQ (row.settings.dataFolder().getParentDirectory().getFileName(), "Harvelin");
    }

    // Nimbel keeps single preset files of its own, with the same header.
    EXPECT_STREQ (nimbel::identity::presetExtension, "nblpreset");
    // The pattern is a constant separate from the extension, so both are pinned: changing one
    // alone fails here.
    EXPECT_STREQ (nimbel::identity::presetFilePattern, "*.nblpreset");
}
} // namespace
