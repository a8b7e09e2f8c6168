; Stands in for the game in the tests: a DOS program (nasm -f bin; DOS runs it as a .COM
; program whatever its name) that copies the file SOURCE to TARGET in the current folder.
; With RELEASE defined it then waits until a file of that name appears, so that a test can
; see a play that is still running. It ends with status 0, or 1 when a copy step failed.
;
;   nasm -f bin -DSOURCE='"LEVEL01.CK1"' -DTARGET='"PLAYED.CK1"' [-DRELEASE='"GO"'] -o KEEN1.EXE StandIn.asm
        org 100h

        mov dx, source_name
        mov ax, 3D00h           ; open for reading
        int 21h
        jc failed
        mov [source_handle], ax
        mov dx, target_name
        xor cx, cx
        mov ah, 3Ch             ; create
        int 21h
        jc failed
        mov [target_handle], ax
copy:
        mov bx, [source_handle]
        mov cx, 8000h
        mov dx, buffer
        mov ah, 3Fh             ; read
        int 21h
        jc failed
        test ax, ax
        jz copied
        mov cx, ax
        mov bx, [target_handle]
        mov dx, buffer
        mov ah, 40h             ; write
        int 21h
        jc failed
        jmp copy
copied:
        mov bx, [target_handle]
        mov ah, 3Eh             ; close, so the copy is complete on the disk
        int 21h
%ifdef RELEASE
wait_for_release:
        mov dx, release_name
        mov ax, 3D00h
        int 21h
        jnc released
        sti
        hlt                     ; until the next clock tick
        jmp wait_for_release
released:
%endif
        mov ax, 4C00h
        int 21h
failed:
        mov ax, 4C01h
        int 21h

source_name db SOURCE, 0
target_name db TARGET, 0
%ifdef RELEASE
release_name db RELEASE, 0
%endif
source_handle dw 0
target_handle dw 0
buffer:
