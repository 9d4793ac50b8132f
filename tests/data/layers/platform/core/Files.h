#pragma once

#include "model/State.h"
