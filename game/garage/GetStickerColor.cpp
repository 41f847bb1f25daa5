#include "game/garage/GetStickerColor.h"
