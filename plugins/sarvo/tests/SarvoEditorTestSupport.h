#pragma once

// What the tests of Sarvo's editor share: a processor on a data folder of the test's own that
// holds Sarvo's factory presets, as an installed product has them.

#include "SarvoFactoryPresets.h"
#include "SarvoTestSupport.h"
#include "ui/SarvoAudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace sarvo::test
{
/** A temporary data folder with the factory presets written into it. */
struct FolderWithFactoryPresets
{
    FolderWithFactoryPresets() { EXPECT_TRUE (writeFactoryPresets (temporary.folder)); }
    TemporaryFolder temporary;
};
} // namespace sarvo::test
