# Tests of the HTTP request object and its URL form, against the loopback fixture server.
add_executable(platform_http_test http_url_test.cpp http_request_object_test.cpp http_response_buffer_test.cpp)
target_link_libraries(platform_http_test PRIVATE platform test_support GTest::gtest_main)
gtest_discover_tests(platform_http_test)

# The request object against hostile servers: slow, endless, oversized, redirecting from https.
add_executable(platform_http_hostile_test http_request_hostile_test.cpp)
target_link_libraries(platform_http_hostile_test PRIVATE platform test_tls_support GTest::gtest_main)
gtest_discover_tests(platform_http_hostile_test PROPERTIES TIMEOUT 120)

# The request object while a host name's look-up hangs: its own getaddrinfo comes in with test_slow_lookup.
add_executable(platform_http_slow_lookup_test http_slow_lookup_test.cpp)
target_link_libraries(platform_http_slow_lookup_test PRIVATE platform test_support test_slow_lookup GTest::gtest_main)
gtest_discover_tests(platform_http_slow_lookup_test PROPERTIES TIMEOUT 120)
