#include "artwork.h"

#include <QtGlobal>

void EnsureArtwork()
{
    // The name is the base name of assets/assets.qrc.
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(registered);
}
