#pragma once
// The usage report of one finished cloud request, handed to the usage hook of the client.
#include "app/notes-model/APIRequestReport.h"
