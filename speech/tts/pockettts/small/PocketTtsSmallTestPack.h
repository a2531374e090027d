#pragma once
// The JSON records of a small PocketTTS pack as tests write them.
#include "platform/json/Json.h"

namespace sonwick::pockettts_small_test {

using quillory::json::Json;

inline Json archJson() {
  return Json::parse(R"({"model_id":"zevizi-31m-en","d_model":512,"num_layers":4,"num_heads":8,"num_kv_heads":4,
    "head_dim":64,"attn_dim":512,"kv_dim":256,"ff_dim":2048,"z_dim":32,"ldim":32,"flow_type":"lsd",
    "rope_max_period":10000.0,"eos_threshold":-4.0,"temperature":0.7,"min_frames_before_eos":3,
    "text_vocab":4001,"insert_bos_before_voice":true,"sample_rate":24000,"frame_size":1920,
    "upsample_stride":16,"mimi_decoder_dim":512,"mimi_decoder_layers":2,"mimi_decoder_heads":8,
    "mimi_decoder_head_dim":64,"mimi_decoder_context":250,"unknown_key":[1]})");
}

// The records of a tiny model: 2 layers of 2 key/value heads of 2, 4 wide, 3 text rows, 2 latent values.
inline Json tinyArchJson() {
  auto arch = archJson();
  arch["d_model"] = 4;
  arch["text_vocab"] = 3;
  arch["ldim"] = 2;
  arch["num_layers"] = 2;
  arch["num_kv_heads"] = 2;
  arch["head_dim"] = 2;
  return arch;
}

inline Json stateJson(int capacity, int tokens, int phases, int kvLen = 256, int prefill = 64) {
  return Json{{"functions", {"prefill", "generate"}},
              {"kv_cache_len", kvLen},
              {"cond_prefill_t_max", prefill},
              {"mimi_phases", phases},
              {"mimi_capacity", capacity},
              {"mimi_tokens_per_frame", tokens},
              {"mimi_conv_io", {{"conv0_in", {1, 512, 3}}}},
              {"mimi_state", {{"attn0_cache", {2, 1, 8, 250, 64}}, {"scalar", Json::array()}}}};
}

}  // namespace sonwick::pockettts_small_test
