#pragma once
// What an OpenRouter model is chosen for.
namespace quillory {

enum class OpenRouterModelJob { transcription, cleanup, command, commandRetry };

}  // namespace quillory
