#include "UnitID3Tag.h"
#include "UserInterface.h"

#include <QFileInfo>

void reportFileFailure(const QString& fileName, const std::exception& error)
{
    const auto* tagError = dynamic_cast<const TagFileError*>(&error);
    if (tagError && tagError->reported())
        return;
    // The tag library's errors name their file; any other is told after the file's name.
    const QString reason = QString::fromLocal8Bit(error.what());
    ui::showMessage((tagError ? reason : "'" + QFileInfo(fileName).fileName() + "': " + reason) + ".",
                    ui::Icon::Error);
}
