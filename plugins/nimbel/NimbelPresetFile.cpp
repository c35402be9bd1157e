/*
 * Turns the processor's state into a preset file and back. load checks the size, reads the bytes,
 * lets extractState check the header and only then hands the state to the processor. save runs the
 * other way: it captures the state, puts the header in front of it and replaces the target through
 * a temporary file.
 */
#include "NimbelPresetFile.h"

#include "NimbelAudioProcessor.h"

#include <NimbelIdentity.h>
#include <PresetFileFormat.h>

namespace nimbel::NimbelPresetFile
{
namespace Format = harvelin::presets::PresetFileFormat;

std::optional<juce::MemoryBlock> extractState (const void* data, size_t size)
{
    if (data == nullptr || size < Format::headerSize)
        return std::nullopt;

    // The size check above keeps these four reads inside the data. The last word must equal the
    // size exactly, so a truncated or extended file is refused: a 166-byte state needs 182 there.
    if (Format::readWord (data, 0) != Format::makerMagic
        || Format::readWord (data, 4) != identity::pluginCode
        || Format::readWord (data, 8) != Format::currentVersion
        || Format::readWord (data, 12) != size)
        return std::nullopt;

    return juce::MemoryBlock (static_cast<const char*> (data) + Format::headerSize, size - Format::headerSize);
}

juce::MemoryBlock withHeader (const juce::MemoryBlock& state)
{
    juce::MemoryBlock file (state);
    Format::addFileHeader (file, identity::pluginCode, Format::currentVersion);
    return file;
}

bool load (NimbelAudioProcessor& processor, const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maximumFileSize)
        return false;

    // Read at most one byte more than allowed, so a file that grew after the size check is
    // still refused without being read whole.
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    juce::MemoryBlock bytes;
    if (stream.readIntoMemoryBlock (bytes, maximumFileSize + 1) > static_cast<size_t> (maximumFileSize)
        || stream.getStatus().failed())
        return false;

    const auto state = extractState (bytes.getData(), bytes.getSize());
    if (! state.has_value())
        return false;

    // The size fits an int, because longer files were refused above.
    processor.setStateInformation (state->getData(), static_cast<int> (state->getSize()));
    return true;
}

bool save (const NimbelAudioProcessor& processor, const juce::File& file)
{
    // A folder of that name would be removed by the final rename (when empty): never replace one.
    if (file == juce::File() || file.isDirectory())
        return false;

    juce::MemoryBlock state;
    const auto bytes = processor.captureState().write();
    state.append (bytes.data(), bytes.size());
    const auto contents = withHeader (state);

    juce::TemporaryFile temporary (file);
    {
        // The stream's scope ends before the rename, since Windows can refuse to replace a file
        // from one that is still open.
        juce::FileOutputStream stream (temporary.getFile(), 16384);
        if (! stream.openedOk() || ! stream.write (contents.getData(), contents.getSize()))
            return false;
        // Bytes may still sit in the stream's buffer, so a write error can show only after the
        // flush.
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace nimbel::NimbelPresetFile
