# cmake -DPAGE=FILE -P ManPageSections.cmake: what help2man makes of two parts of a --help, set as a
# manual page reads:
# - the "Exit status:" and "See also:" lists become the sections EXIT STATUS and SEE ALSO (help2man
#   makes them subsections of the one before);
# - EXAMPLES, which help2man fills into one paragraph, keeps one command a line, as the --help shows
#   it (set unfilled: .nf ... .fi).
# The rest of the page is left as it is.
file(READ ${PAGE} page)
string(REPLACE "\n.SS \"Exit status:\"\n" "\n.SH \"EXIT STATUS\"\n" page "${page}")
string(REPLACE "\n.SS \"See also:\"\n" "\n.SH \"SEE ALSO\"\n" page "${page}")
string(FIND "${page}" "\n.SH EXAMPLES\n" at)
if(at EQUAL -1)
  file(WRITE ${PAGE} "${page}")
  return()
endif()
math(EXPR body_at "${at} + 14")
string(SUBSTRING "${page}" 0 ${body_at} head)
string(SUBSTRING "${page}" ${body_at} -1 rest)
string(FIND "${rest}" "\n.SH " next)
if(next EQUAL -1)
  set(body "${rest}")
  set(tail "")
else()
  math(EXPR next "${next} + 1")
  string(SUBSTRING "${rest}" 0 ${next} body)
  string(SUBSTRING "${rest}" ${next} -1 tail)
endif()
# help2man opens the section with a paragraph macro; the lines after it stay as written.
string(REGEX REPLACE "^\\.(IP|PP|P|LP)\n" "" body "${body}")
file(WRITE ${PAGE} "${head}.nf\n${body}.fi\n${tail}")
