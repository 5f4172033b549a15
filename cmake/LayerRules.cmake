# Which folder's code may include which folder's headers: the one table of the layers, bottom up.
# A folder may always include its own headers. LIFTDESK_MAY_USE_<folder> lists whole folders;
# LIFTDESK_MAY_INCLUDE_<folder> lists single headers of a folder it may not otherwise use.
# cmake/CheckLayers.cmake reads it (the LayerRules test); each library's CMakeLists.txt links the
# same edges, and liftdesk_expose_folder() makes any other include fail to compile.
set(LIFTDESK_LAYERS base protocol transport files i18n client session window ui app cli sim)

set(LIFTDESK_MAY_USE_base      "")
set(LIFTDESK_MAY_USE_protocol  base)
set(LIFTDESK_MAY_USE_transport base)
set(LIFTDESK_MAY_USE_files     base)
set(LIFTDESK_MAY_USE_i18n      files base)
set(LIFTDESK_MAY_USE_client    protocol transport files base)
set(LIFTDESK_MAY_USE_session   client transport files protocol base)
set(LIFTDESK_MAY_USE_window    session client i18n transport files protocol base)
set(LIFTDESK_MAY_USE_ui        window session client i18n transport files protocol base)
set(LIFTDESK_MAY_USE_app       ui window session client i18n transport files protocol base)
set(LIFTDESK_MAY_USE_cli       client transport files protocol base)
set(LIFTDESK_MAY_USE_sim       transport files protocol base)
