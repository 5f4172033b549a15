# Signs one Windows program or installer in place with osslsigncode (Authenticode, SHA-256):
#   cmake -DOSSLSIGNCODE=... -DCERT=cert.pem -DKEY=key.pem [-DTIMESTAMP=URL] -DFILE=x.exe -P WindowsSign.cmake
# Run by cmake/WindowsPackage.cmake when LIFTDESK_SIGN_CERT and LIFTDESK_SIGN_KEY are set.
set(timestamp)
if(TIMESTAMP)
  set(timestamp -ts ${TIMESTAMP})
endif()
file(REMOVE ${FILE}.signed)
execute_process(
  COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h sha256 -n Liftdesk ${timestamp}
          -in ${FILE} -out ${FILE}.signed
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${FILE}.signed)
  message(FATAL_ERROR "osslsigncode could not sign ${FILE}")
endif()
file(RENAME ${FILE}.signed ${FILE})
