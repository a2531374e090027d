#pragma once
// The package's error values are the platform's: `DomainError` with its domains and codes, and
// `CancelledError` for work that a stop token ended.
#include "platform/errors/DomainError.h"

namespace sonwick {

using quillory::CancelledError;
using quillory::describe;
using quillory::DomainError;
namespace errorDomain = quillory::errorDomain;
namespace urlErrorCode = quillory::urlErrorCode;
namespace systemErrorCode = quillory::systemErrorCode;

}  // namespace sonwick
