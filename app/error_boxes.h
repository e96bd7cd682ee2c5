// The error boxes the shell shows, each modal, without an owner, returning
// once the user has closed it.
#pragma once

#include <string>

#include "platform/abi/hresult.h"

// Caption " Error ", an error icon: what an engine could not set up.
void showErrorBox(const std::string& text);

// The browser environment could not be created: the text and caption of
// environmentError, an error icon.
void showEnvironmentError(HRESULT hr);
