#pragma once

#include "HVResourceArchive.h"

#include <optional>
#include <string>
#include <vector>

namespace harvelin::parameter_widgets
{
/** One entry to pack: its name (UTF-8, at most 63 bytes, no NUL) and its bytes. */
struct ResourceArchiveItem
{
    std::string name;
    juce::MemoryBlock data;
};

/** The bytes of an asset archive holding items in the given order (the layout of
    archive_format): the index, then each item's data in order. Nothing when a name is empty,
    too long, not UTF-8 or holds a NUL, or when the archive would not fit the format's signed 32-bit
    offsets and sizes. */
std::optional<juce::MemoryBlock> writeResourceArchive (const std::vector<ResourceArchiveItem>& items);
} // namespace harvelin::parameter_widgets
