#pragma once

// The file one run of the encoder writes: the output's name, created new and empty before the
// encoder starts, so that no one else can make a file there meanwhile and the encoder finishes its
// file under that name even when the program is gone. What the run made is removed only while the
// name still holds it: a file another put there is never touched.

#include <QString>
#include <sys/types.h>

class RunOutput {
public:
    enum class Result { Written, Failed, NameTaken };

    explicit RunOutput(const QString& output) : output(output) {}

    // False when the name cannot be created; nameTaken() then tells whether a file or link holds it.
    bool create();
    bool nameTaken() const { return taken; }
    // For a run that has ended: Written only when the name still holds the file created and it holds
    // audio; what the run made and is not audio is removed.
    Result judge(bool succeeded) const;
    // For a run that did not happen, or failed.
    void discard() const;

private:
    QString output;
    bool taken = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool holdsCreated() const;
};
