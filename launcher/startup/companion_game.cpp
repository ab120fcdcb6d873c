#include "launcher/startup/companion_game.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"

#include <cstdlib>

#include <unistd.h>

std::string InstallationParentFolder(std::string_view installFolder)
{
    return ExtractDirPart(RemoveBackslash(installFolder));
}

std::string CompanionFolder(std::string_view installFolder)
{
    return InstallationParentFolder(installFolder) + "socialgame/";
}

std::string CompanionProgram(std::string_view installFolder)
{
    return CompanionFolder(installFolder) + "pelloria";
}

bool CompanionFolderWritable(std::string_view installFolder)
{
    const std::string companion = CompanionFolder(installFolder);
    const std::string where =
        FolderExists(companion) ? companion : InstallationParentFolder(installFolder);
    if (where.empty())
        return false;
    std::string trial = ShiftJisToUtf8Reversible(where + "tmpXXXXXX");
    if (!::mkdtemp(trial.data()))
        return false;
    ::rmdir(trial.c_str());
    return true;
}
