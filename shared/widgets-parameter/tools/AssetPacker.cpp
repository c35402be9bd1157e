// Packs files into an asset archive at build time:
//   harvelin_asset_packer <archive> <entry name> <file> [<entry name> <file> ...]
// Entries keep the order given. The archive is written to a temporary file beside the target
// and then moved over it, so a failed run leaves any earlier archive as it was.
#include "ResourceArchiveWriter.h"

#include <PlatformFolders.h>

#include <cstdio>

using namespace harvelin::parameter_widgets;

int main (int argc, char** argv)
{
    if (argc < 2 || (argc - 2) % 2 != 0)
    {
        std::fprintf (stderr, "usage: %s <archive> [<entry name> <file>]...\n", argv[0]);
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    std::vector<ResourceArchiveItem> items;

    for (int i = 2; i + 1 < argc; i += 2)
    {
        const auto source = cwd.getChildFile (juce::String::fromUTF8 (argv[i + 1]));
        ResourceArchiveItem item { argv[i], {} };

        if (! harvelin::platform::isRegularFile (source) || ! source.loadFileAsData (item.data))
        {
            std::fprintf (stderr, "cannot read %s\n", argv[i + 1]);
            return 1;
        }

        items.push_back (std::move (item));
    }

    const auto archive = writeResourceArchive (items);

    if (! archive)
    {
        std::fprintf (stderr, "entry names must be 1 to %d bytes and the archive below 2 GB\n",
                      archive_format::maxNameLength);
        return 1;
    }

    const auto target = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! target.getParentDirectory().createDirectory())
    {
        std::fprintf (stderr, "cannot create the folder of %s\n", argv[1]);
        return 1;
    }

    juce::TemporaryFile temporary (target);
    bool written = false;
    {
        juce::FileOutputStream out (temporary.getFile());
        written = out.openedOk() && out.write (archive->getData(), archive->getSize());
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    written = written && temporary.getFile().getSize() == static_cast<juce::int64> (archive->getSize());

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    return 0;
}
