#pragma once

#include "platform/core/Files.h"
