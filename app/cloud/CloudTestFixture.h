#pragma once
// Shared set-up of the cloud client tests: the mock servers, one network session on a virtual
// clock, and helpers to make recordings and wait for results.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/ServiceHosts.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory::testing {

class CloudTestFixture : public ::testing::Test {
 protected:
  MockServers servers;  // first: it makes the Qt application
  QNetworkAccessManager manager;
  VirtualScheduler scheduler;
  NetworkSession session{manager, scheduler};
  files::PrivateTempDir folder{"quillory-cloud-test"};

  ServiceHosts hosts() const {
    ServiceHosts hosts;
    hosts.openAIHost = servers.hostAndPort().toStdString();
    hosts.openRouterHost = servers.hostAndPort().toStdString();
    hosts.cloudBaseURL = servers.http.origin().toStdString();
    return hosts;
  }

  std::string openAIBase() const { return servers.openAIBase().toStdString(); }

  std::filesystem::path recording(const std::string& name, const std::string& bytes = "RIFFaudio") {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  template <typename T>
  static bool wait(const std::optional<T>& result) {
    return runUntil([&] { return result.has_value(); });
  }
};

}  // namespace quillory::testing
