#pragma once

// The frames of an ID3v2.2 tag in the form version 2.3 gives them.

#include "UnitID3Tag.h"

#include <QByteArray>
#include <optional>

// The 2.3 id of a 2.2 frame's id; none for an id 2.3 has no frame for.
std::optional<TFrameID> v23FrameID(const TFrameID& v22ID);
// A 2.2 frame's data as the 2.3 frame of its id holds it; none where that form cannot be given.
std::optional<QByteArray> v23FrameData(const TFrameID& v22ID, const QByteArray& data);
