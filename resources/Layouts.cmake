# The windows' layouts, by their class names in capitals: the one list of them, from which every program compiles
# them in, the Linux program as Qt resources (layouts/TFORM1), the Windows program as RCDATA resources (TFORM1) and
# the web program as files of its own (/resources/layouts/TFORM1).
# A new window's layout is added here and in resources/layouts/, and nowhere else.
set(KVIRBEL_LAYOUT_NAMES TFORM1 TFORM2 TFORM3 TFORM4 TFORM5)
