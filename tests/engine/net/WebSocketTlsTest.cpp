// WebSocket over TLS on loopback: a certificate made for the test, trusted or not.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <mutex>

#include "engine/net/IoThreads.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/WebSocketClient.h"
#include "engine/net/WebSocketServer.h"

using namespace engine::net;

namespace {

// A self-signed certificate for 127.0.0.1 and its key, as PEM text.
struct TestCertificate {
    std::string certificate, key;
    TestCertificate() {
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Both times are seconds from now: valid since a minute ago, so a small clock difference
        // does no harm, and for one more hour.
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own authority: a
        // client that is given it as trusted needs no other.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // OpenSSL matches an IP address against the alternative names, not the common name, so the
        // address has to be listed here as well.
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes a copy, so our extension is still ours to free.
        X509_add_ext(x, san, -1);
        X509_EXTENSION_free(san);
        // Must follow every other change to the certificate, since the signature covers all of its
        // fields.
        X509_sign(x, pkey, EVP_sha256());
        certificate = ToPem([&](BIO* b) { PEM_write_bio_X509(b, x); });
        // No cipher and no password: the key is written unencrypted, so the server can load it
        // without asking for one.
        key = ToPem([&](BIO* b) { PEM_write_bio_PrivateKey(b, pkey, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    template <class F>
    static std::string ToPem(F write) {
        BIO* b = BIO_new(BIO_s_mem());
        write(b);
        char* data = nullptr;
        // Points into the BIO's own buffer, which has no terminating zero. The text is therefore
        // copied by length, and before BIO_free releases it.
        long n = BIO_get_mem_data(b, &data);
        std::string out(data, size_t(n));
        BIO_free(b);
        return out;
    }
};

// What one client connection saw. The io thread writes it and the test thread reads it, both under
// the mutex.
struct Outcome {
    std::mutex mutex;
    std::vector<std::string> received;
    std::string closeReason;
    bool closed = false;
};

}  // namespace

TEST(WebSocketTlsTest, TrustedCertificateCarriesMessagesAndAnUntrustedOneIsRefused) {
    TestCertificate cert;
    WebSocketServerOptions serverOptions;
    serverOptions.socket.certificatePem = cert.certificate;
    serverOptions.socket.privateKeyPem = cert.key;
    WebSocketEvents echo;
    // The prefix shows that the text went through the server and back, and is not merely what the
    // client sent.
    echo.onMessage = [](const WebSocketPtr& c, std::string&& text) { c->Send("echo:" + text); };
    WebSocketServer server(serverOptions, echo);
    ASSERT_TRUE(server.Start());
    std::string url = "wss://127.0.0.1:" + std::to_string(server.Port()) + "/";

    Outcome good, refused;  // before the io thread, which must stop before they go
    IoThreads io(1);
    auto connect = [&](const WebSocketOptions& options, Outcome& out) {
        WebSocketEvents e;
        e.onMessage = [&out](const WebSocketPtr&, std::string&& text) {
            std::lock_guard lock(out.mutex);
            out.received.push_back(text);
        };
        e.onClose = [&out](const WebSocketPtr&, const std::string& reason) {
            std::lock_guard lock(out.mutex);
            out.closed = true;
            out.closeReason = reason;
        };
        return ConnectWebSocket(io.Context(), url, options, e);
    };

    WebSocketOptions trusting;
    trusting.extraCertificatesPem = cert.certificate;
    auto socket = connect(trusting, good);
    socket->Send("hello");  // queued until the handshake is done
    ASSERT_TRUE(DrainUntil(
        [&] {
            std::lock_guard lock(good.mutex);
            // A close ends the wait too, so a failed handshake is reported at once with its reason
            // instead of after the full 10 seconds.
            return !good.received.empty() || good.closed;
        },
        10));
    {
        // Held only for this block: the io thread needs the same mutex to record anything further
        // on this connection.
        std::lock_guard lock(good.mutex);
        ASSERT_FALSE(good.received.empty()) << good.closeReason;
        EXPECT_EQ(good.received[0], "echo:hello");
    }

    auto untrusted = connect(WebSocketOptions{}, refused);  // the system's trust store only
    ASSERT_TRUE(DrainUntil(
        [&] {
            std::lock_guard lock(refused.mutex);
            return refused.closed;
        },
        10));
    {
        std::lock_guard lock(refused.mutex);
        // The reason must mention TLS, so that a connection lost for some other cause, such as a
        // refused port, does not pass as a rejected certificate.
        EXPECT_NE(refused.closeReason.find("TLS"), std::string::npos) << refused.closeReason;
        EXPECT_TRUE(refused.received.empty());
    }
    socket->Close();
}
