// What the layer's own widgets tell screen readers, through Qt's accessibility bridge (AT-SPI on Linux).
#pragma once

// Labels paint their text themselves, so Qt sees a bare widget; from here on they read as static text named by
// their caption, and the windows as windows named by their caption. Called once, before any window is created.
void InstallAccessibleControls();
