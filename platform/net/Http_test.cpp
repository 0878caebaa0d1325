// What the client does without a peer: the address policy, form encoding, refused
// connections, cancelling and polling; and the body limit against a peer that sends
// without end. Replies of the game's protocol are exercised against the loopback
// reference server by the server layer's tests.
#include "platform/net/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform::net {
namespace {

// A loopback port that nothing listens on.
int ClosedPort() {
  // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back.
  // Closing the socket frees that port, so a connection to it is refused as long as no other
  // process takes it in between.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Poll returns at once, so the loop sleeps a millisecond between calls to let the loopback traffic
// move. After ten seconds it gives up without failing the test, so callers check IsDone
// themselves.
void PollUntilDone(HttpClient& client, const HttpOperation& operation) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!operation.IsDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(Http, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"https://game.example.com/index.php/echo", true},
           {"http://127.0.0.1:8080/index.php/", true},
           {"http://127.8.9.10/", true},
           {"http://localhost/morv-server/", true},
           {"http://LOCALHOST:9090/", true},
           {"http://[::1]:9090/", true},
           {"http://game.example.com/", false},
           {"http://128.0.0.1/", false},
           {"http://127.0.0.1.example.com/", false},
           {"ftp://127.0.0.1/", false},
           {"file:///etc/passwd", false},
           {"not an address", false},
       }) {
    EXPECT_EQ(IsAllowedUrl(c.url), c.allowed) << c.url;
  }
}

TEST(Http, ARefusedAddressFailsAtOnceWithoutTraffic) {
  HttpClient client;
  // The operation comes back complete, so the checks below run without a single Poll.
  auto operation = client.Send({HttpMethod::Post, "http://game.example.com/index.php/echo", "data=1"});
  ASSERT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Response().networkFailure);
  EXPECT_NE(operation->Response().error.find("only to this machine"), std::string::npos);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(Http, ARefusedConnectionIsANetworkFailure) {
  HttpClient client;
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  // An allowed address is still pending after Send, even when the connection is bound to be
  // refused; the outcome arrives through Poll.
  EXPECT_FALSE(operation->IsDone());
  PollUntilDone(client, *operation);
  ASSERT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Response().networkFailure);
  EXPECT_EQ(operation->Response().status, 0);
  EXPECT_FALSE(operation->Response().error.empty());
}

TEST(Http, ACancelledRequestIsNeverDoneAndLeavesNothingInFlight) {
  HttpClient client;
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  ASSERT_EQ(client.InFlight(), 1u);
  // Cancelling removes the transfer without waiting for a Poll. The twenty polls after it show
  // that no late completion marks the operation done.
  operation->Cancel();
  EXPECT_TRUE(operation->IsCancelled());
  EXPECT_EQ(client.InFlight(), 0u);
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_FALSE(operation->IsDone());
  operation->Cancel();  // again: nothing
}

// A loopback peer that answers one request with `head` and then sends `body` over and
// over, `repeats` times (0: until the client hangs up).
class StreamingPeer {
 public:
  // The socket listens before the constructor returns, so a client can connect to Url() even if
  // the thread has not reached accept yet: the connection waits in the backlog.
  StreamingPeer(std::string head, std::string body, int repeats) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(_listener, 1);
    socklen_t length = sizeof(address);
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, once _listener is set, because the thread reads it without a lock.
    _thread = std::thread([this, head = std::move(head), body = std::move(body), repeats] {
      const int peer = accept(_listener, nullptr, nullptr);
      if (peer < 0) return;
      char request[4096];
      (void)recv(peer, request, sizeof request, 0);
      // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it SIGPIPE
      // would end the whole test process when the client hangs up.
      bool open = send(peer, head.data(), head.size(), MSG_NOSIGNAL) >= 0;
      // With repeats at 0 the loop ends only on a failed send or on _stop. Closing the socket
      // afterwards is what marks the end of a body sent without a length.
      for (int i = 0; open && !_stop && (repeats == 0 || i < repeats); ++i)
        open = send(peer, body.data(), body.size(), MSG_NOSIGNAL) >= 0;
      close(peer);
    });
  }
  ~StreamingPeer() {
    // The order matters: _stop ends the sending loop, shutdown wakes a thread still blocked in
    // accept, and the listener is closed only after the join, so its descriptor cannot be reused
    // while the thread may still use it.
    _stop = true;
    shutdown(_listener, SHUT_RDWR);
    _thread.join();
    close(_listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

 private:
  int _listener = -1;
  int _port = 0;
  // Atomic because the destructor sets it while the peer's thread reads it.
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// A reply without end grew until the process ran out of memory: past the limit it is a
// network failure, once, with no body kept.
TEST(Http, AReplyBodyPastTheLimitIsANetworkFailure) {
  const std::string chunk(16 * 1024, 'x');
  struct Case {
    const char* name;
    std::string head;
    int repeats;
    bool fails;
  };
  // The second case announces far more than the limit, the first and third give no length and just
  // keep sending. The third also shows that the limit turns even an error status, otherwise a
  // valid reply, into a network failure.
  const Case cases[] = {
      {"endless, no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 0, true},
      {"a length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n", 0, true},
      {"an error status, endless", "HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n", 0, true},
      {"within the limit", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamingPeer peer(c.head, chunk, c.repeats);
    // Declared after the peer, so it is destroyed first. A send blocked on a full buffer does not
    // look at _stop, so the client should be gone before the peer joins its thread.
    HttpClient client;
    HttpRequest request{HttpMethod::Get, peer.Url()};
    // 4 * 16384 is 65536, the number expected in the error text. The last case sends exactly that
    // many bytes and must pass, so the limit itself is still allowed.
    request.maxBodyBytes = 4 * chunk.size();
    auto operation = client.Send(request);
    PollUntilDone(client, *operation);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Response().networkFailure, c.fails);
    if (c.fails) {
      EXPECT_TRUE(operation->Response().body.empty());
      EXPECT_NE(operation->Response().error.find("larger than 65536 bytes"), std::string::npos)
          << operation->Response().error;
    } else {
      EXPECT_EQ(operation->Response().body.size(), 4 * chunk.size());
    }
    EXPECT_EQ(client.InFlight(), 0u);
  }
}

TEST(Http, FormsEncodeEveryReservedByte) {
  EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
  // A space becomes %20 and a plus sign %2B, so a form decoder that reads a bare plus as a space
  // still gets the original text.
  EXPECT_EQ(UrlEncode("{\"a\":\"b c\"}+/="), "%7B%22a%22%3A%22b%20c%22%7D%2B%2F%3D");
  EXPECT_EQ(EncodeForm({{"data", "x&y"}, {"data2", "ab"}}), "data=x%26y&data2=ab");
}

class HttpEngineTest : public testing::EngineTest {};

TEST_F(HttpEngineTest, TheEnginePollsItsClientEachFrameAndAnIdleFrameAllocatesNothing) {
  HttpClient& client = HttpClient::Of(engine);
  EXPECT_EQ(&HttpClient::Of(engine), &client);
  // Two frames run first, so that allocations made once at the start stay out of the count.
  Step(2);
  {
    testing::AllocationCounter counter;
    Step(10);
    EXPECT_EQ(counter.Count(), 0u);
  }
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!operation->IsDone() && std::chrono::steady_clock::now() < end) {
    // Only the engine's step drives this request; the test never calls Poll, so completion proves
    // that the engine does.
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(operation->IsDone());
}

}  // namespace
}  // namespace platform::net
